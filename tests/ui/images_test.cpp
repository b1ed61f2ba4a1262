/*
 * Checks the item images looked up by name at device pixel ratios 1 and 2, the button that paints
 * them and the application icon. Each test that looks up images loads them itself, so it can run
 * alone or after the others. The images are judged by measures taken from their pixels, such as
 * size, number of colours and share of detailed blocks, not against stored pictures. The ratio 2
 * test also writes a sheet of all images to the test directory.
 */
#include "items/item_images.h"
#include "ui/item_images.h"
#include "ui/status_area.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Images, AllFortyFourLoadAt21By17In16Colours) {
    ASSERT_TRUE(LoadItemImages());
    QStringList names;
    for (ImageRef name : kItemImageNames)
        names << name;
    // Each name is followed at once by its "d" form, because the comparison of pressed and normal
    // images steps through the list in pairs. These nine give 18 names, so kItemImageNames has to
    // bring the other 26.
    for (const char* base :
         {"con1", "con2", "con3", "viewmode", "filemode", "home", "previous", "weblink", "ask"})
        names << base << QString(base) + "d";
    ASSERT_EQ(names.size(), 44);
    for (const QString& name : names) {
        // The lookup ignores case: "con1d", "CON1D" and "Con1d" must all find an image.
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
    EXPECT_EQ(ItemImageNames().size(), 44);
}

// Share of 2x2 device-pixel blocks that are not one colour: zero for an
// image that is only its 1x pixels made bigger.
double DetailedBlocks(const QImage& image) {
    // Steps of two keep the blocks apart and in line with the pixels of a doubled image. An image
    // of 42 by 34 has 21 * 17 = 357 blocks; an odd last row or column is left out.
    int detailed = 0, blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            ++blocks;
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                image.pixel(x + 1, y + 1) != c)
                ++detailed;
        }
    // An image below 2 by 2 has no blocks and gives 0 instead of a division by zero.
    return blocks ? double(detailed) / blocks : 0;
}

TEST(Images, AtDevicePixelRatioTwoDrawnAfreshNotUpscaled) {
    ASSERT_TRUE(LoadItemImages());
    for (const QString& name : ItemImageNames()) {
        const QPixmap& image = ItemImage(name, 2.0);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.devicePixelRatio(), 2.0) << name.toStdString();
        // The pixmap's own size is in device pixels; ItemImageSize gives it divided by the ratio,
        // 42 / 2 = 21 and 34 / 2 = 17.
        EXPECT_EQ(image.size(), QSize(42, 34)) << name.toStdString();
        EXPECT_EQ(ItemImageSize(image), QSize(21, 17)) << name.toStdString();
        const QImage pixels = image.toImage().convertToFormat(QImage::Format_RGB32);
        // 3% of 357 blocks is 10.71, so at least 11 must hold more than one colour.
        EXPECT_GT(DetailedBlocks(pixels), 0.03) << name.toStdString();
        // The frame stays sharp: whole device pixels of its colours.
        const bool pressed = ItemImage(name, 1.0).toImage().pixelColor(0, 0) == Qt::black;
        // The frame's colours trade places when pressed. The points tested are the inner pixel of
        // the first 2x2 block and the very last pixel of the image.
        EXPECT_EQ(pixels.pixelColor(1, 1), pressed ? Qt::black : Qt::white) << name.toStdString();
        EXPECT_EQ(pixels.pixelColor(41, 33), pressed ? Qt::white : Qt::black) << name.toStdString();
    }
    // A sheet of every image at 1 and at 2, for people to look at.
    const QStringList names = ItemImageNames();
    // Each image gets a column of 46 pixels: 42 for the larger form and 4 as a gap. The small form
    // takes rows 2 to 18, the large one rows 22 to 55.
    QImage sheet(names.size() * 46, 60, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        painter.drawPixmap(i * 46 + 2, 2, ItemImage(names[i], 1.0));
        QImage two = ItemImage(names[i], 2.0).toImage();
        // At ratio 2 the painter would draw the image at 21 by 17; with 1 each of its pixels gets
        // one on the sheet.
        two.setDevicePixelRatio(1.0);
        painter.drawImage(i * 46 + 2, 22, two);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(CORVANE_TEST_BINARY_DIR).filePath("item_images_1x_2x.png")));
    // At 1 the hand-drawn pixels themselves.
    EXPECT_EQ(ItemImage("text", 1.0).devicePixelRatio(), 1.0);
    // Plain scaling turns each pixel into a 2x2 block of one colour, so the measure must be
    // exactly zero.
    EXPECT_EQ(DetailedBlocks(ItemImage("text", 1.0).toImage().scaled(42, 34)), 0.0);
}

TEST(Images, StripButtonDrawsTheImageOfItsDevicePixelRatio) {
    ASSERT_TRUE(LoadItemImages());
    ImageButton button(700, nullptr);
    button.SetImages(ItemImage("previous", 2.0), ItemImage("previousd", 2.0));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.sizeHint(), QSize(21, 17));
    // 42 by 34 device pixels at ratio 2 are the button's 21 by 17, so nothing is scaled and the
    // pictures can be compared pixel by pixel.
    QImage painted(42, 34, QImage::Format_RGB32);
    painted.setDevicePixelRatio(2.0);
    button.render(&painted);
    EXPECT_EQ(painted, ItemImage("previous", 2.0).toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(Images, UnknownNamesAndNullReferencesGiveNoImage) {
    ASSERT_TRUE(LoadItemImages());
    EXPECT_TRUE(ItemImage("nosuch").isNull());
    EXPECT_TRUE(ItemImage(ImageRef(nullptr)).isNull());
    // A known name with a letter too many must not match, while "TextD" differs from the pressed
    // form only in case.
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
