#include "items/item_images.h"
#include "ui/item_images.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Images, AllFortyLoadAt21By17In16Colours) {
    ASSERT_TRUE(LoadItemImages());
    QStringList names;
    for (ImageRef name : kItemImageNames)
        names << name;
    for (const char* base : {"con1", "con2", "con3", "viewmode", "filemode", "home", "previous"})
        names << base << QString(base) + "d";
    ASSERT_EQ(names.size(), 40);
    for (const QString& name : names) {
        for (const QString& spelling :
             {name, name.toUpper(), name.left(1).toUpper() + name.mid(1)}) {
            const QPixmap& image = ItemImage(spelling);
            ASSERT_FALSE(image.isNull()) << spelling.toStdString();
            EXPECT_EQ(image.size(), QSize(21, 17)) << spelling.toStdString();
        }
        QSet<QRgb> colours;
        const QImage pixels = ItemImage(name).toImage();
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                colours.insert(pixels.pixel(x, y));
        EXPECT_LE(colours.size(), 16) << name.toStdString();
    }
    // The pressed form looks different from the normal one.
    for (int i = 0; i < names.size(); i += 2)
        EXPECT_NE(ItemImage(names[i]).toImage(), ItemImage(names[i + 1]).toImage())
            << names[i].toStdString();
    EXPECT_EQ(ItemImageNames().size(), 40);
}

TEST(Images, UnknownNamesAndNullReferencesGiveNoImage) {
    ASSERT_TRUE(LoadItemImages());
    EXPECT_TRUE(ItemImage("nosuch").isNull());
    EXPECT_TRUE(ItemImage(ImageRef(nullptr)).isNull());
    EXPECT_FALSE(HasItemImage("texts"));
    EXPECT_TRUE(HasItemImage("TextD"));
}

TEST(Images, ApplicationIconHasSeveralSizes) {
    const QIcon icon = ApplicationIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().size(), 3);
}

} // namespace
} // namespace corvane
