/*
 * Asks for the item images by name, device pixel ratio and palette colours, and measures the
 * pixels that come back: size, number of colours, contrast with the tile, and whether a large
 * image has detail of its own. The tests that look up item images call LoadItemImages first, since
 * the lookups read what it loads. ImageColoursOf turns a palette into the colours handed to
 * ItemImage, and DropDrawnItemImages empties the store of drawn results that the lookups share.
 * Images are mostly brought to RGB32 before comparing, because QImage equality is false between
 * different formats.
 */
#include "items/item_images.h"
#include "test_palettes.h"
#include "ui/item_images.h"
#include "ui/palette_colours.h"
#include "ui/status_area.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(Images, AllFortyFourLoadAt21By17In16Colours) {
    ASSERT_TRUE(LoadItemImages());
    QStringList names;
    for (ImageRef name : kItemImageNames)
        names << name;
    // Nine bases give 18 names, so kItemImageNames must supply the other 26 of the 44. Each normal
    // name is followed directly by its pressed one, an order the last loop of this test relies on
    // when it steps by two.
    for (const char* base :
         {"con1", "con2", "con3", "viewmode", "filemode", "home", "previous", "weblink", "ask"})
        names << base << QString(base) + "d";
    ASSERT_EQ(names.size(), 44);
    for (const QString& name : names) {
        // The lookup ignores case: "home", "HOME" and "Home" must all find an image.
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
    // Walks the image in steps of two and compares the top left pixel of each block with its three
    // neighbours. An odd last row or column is left out, so 42 by 34 gives 21 * 17 = 357 blocks.
    // An image with no whole block gives 0 and not a division by zero.
    int detailed = 0, blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            ++blocks;
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                image.pixel(x + 1, y + 1) != c)
                ++detailed;
        }
    return blocks ? double(detailed) / blocks : 0;
}

TEST(Images, AtDevicePixelRatioTwoDrawnAfreshNotUpscaled) {
    ASSERT_TRUE(LoadItemImages());
    for (const QString& name : ItemImageNames()) {
        const QPixmap& image = ItemImage(name, 2.0);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.devicePixelRatio(), 2.0) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(42, 34)) << name.toStdString();
        // The pixmap counts 42 by 34 device pixels, while ItemImageSize gives the 21 by 17 that
        // layout works with.
        EXPECT_EQ(ItemImageSize(image), QSize(21, 17)) << name.toStdString();
        const QImage pixels = image.toImage().convertToFormat(QImage::Format_RGB32);
        // Of 357 blocks, 0.03 is 10.71, so at least 11 must hold more than one colour. A plain
        // doubling would give none.
        EXPECT_GT(DetailedBlocks(pixels), 0.03) << name.toStdString();
        // The frame stays sharp: whole device pixels of its colours.
        const bool pressed = ItemImage(name, 1.0).toImage().pixelColor(0, 0) == Qt::black;
        // One pixel at ratio 1 covers device pixels 0 and 1 here, so (1, 1) still belongs to the
        // outer frame line, as does (41, 33) at the far corner. Pressing swaps the two frame
        // colours; which form this is was read from the corner at ratio 1.
        EXPECT_EQ(pixels.pixelColor(1, 1), pressed ? Qt::black : Qt::white) << name.toStdString();
        EXPECT_EQ(pixels.pixelColor(41, 33), pressed ? Qt::white : Qt::black) << name.toStdString();
    }
    // A sheet of every image at 1 and at 2, for people to look at.
    const QStringList names = ItemImageNames();
    // Each cell is 46 wide: 42 for the large image and a margin of 2 on both sides. The small
    // image fills rows 2 to 18 and the large one rows 22 to 55, which fits in 60.
    QImage sheet(names.size() * 46, 60, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        painter.drawPixmap(i * 46 + 2, 2, ItemImage(names[i], 1.0));
        QImage two = ItemImage(names[i], 2.0).toImage();
        // With its ratio left at 2 the painter would draw the image at 21 by 17; at 1 each of its
        // pixels lands on one pixel of the sheet.
        two.setDevicePixelRatio(1.0);
        painter.drawImage(i * 46 + 2, 22, two);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(CORVANE_TEST_BINARY_DIR).filePath("item_images_1x_2x.png")));
    // At 1 the hand-drawn pixels themselves.
    EXPECT_EQ(ItemImage("text", 1.0).devicePixelRatio(), 1.0);
    // The default scaling repeats pixels, so doubling 21 by 17 leaves each block one colour. This
    // also shows that DetailedBlocks gives zero for an upscaled image.
    EXPECT_EQ(DetailedBlocks(ItemImage("text", 1.0).toImage().scaled(42, 34)), 0.0);
}

TEST(Images, StripButtonDrawsTheImageOfItsDevicePixelRatio) {
    ASSERT_TRUE(LoadItemImages());
    ImageButton button(700, nullptr);
    button.SetImages(ItemImage("previous", 2.0), ItemImage("previousd", 2.0));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.sizeHint(), QSize(21, 17));
    QImage painted(42, 34, QImage::Format_RGB32);
    // Must be set before rendering: the button paints 21 by 17 logical units, which fill the 42 by
    // 34 pixels only at ratio 2.
    painted.setDevicePixelRatio(2.0);
    button.render(&painted);
    EXPECT_EQ(painted, ItemImage("previous", 2.0).toImage().convertToFormat(QImage::Format_RGB32));
}

struct PaletteCase {
    std::string name;
    QPalette palette;
};

std::vector<PaletteCase> LightDarkAndHighContrast() {
    return {{"light (the style's own)", QApplication::style()->standardPalette()},
            {"high contrast light", test::HighContrastLightPalette()},
            {"Adwaita-Dark", test::AdwaitaDarkPalette()},
            {"Fusion darker", test::FusionDarkerPalette()},
            {"high contrast dark", test::HighContrastDarkPalette()}};
}

// A pressed image is its normal one's name with a "d" after it.
bool IsPressed(const QString& name) {
    // The ending alone does not decide, as a normal name may end in "d" too. "previousd" counts
    // because "previous" is also in the list.
    return name.endsWith(QLatin1Char('d')) && ItemImageNames().contains(name.chopped(1));
}

TEST(Images, EveryImageStandsOutFromItsTileInLightDarkAndHighContrast) {
    ASSERT_TRUE(LoadItemImages());
    for (const PaletteCase& palette : LightDarkAndHighContrast()) {
        const ImageColours colours = ImageColoursOf(palette.palette);
        const bool dark = IsDarkPalette(palette.palette);
        // The classic tile in a light palette, the palette's button face in a dark one.
        const QColor face =
            dark ? palette.palette.color(QPalette::Button) : QColor(0xC0, 0xC0, 0xC0);
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QString& name : ItemImageNames()) {
                SCOPED_TRACE(palette.name + " at " + std::to_string(ratio) + ": " +
                             name.toStdString());
                const QPixmap& pixmap = ItemImage(name, ratio, colours);
                ASSERT_EQ(pixmap.size(), QSize(21, 17) * ratio);
                const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
                if (!dark && ratio == 1.0) {
                    // Read straight from the resource, past ItemImage, to prove that a light
                    // palette at ratio 1 leaves the drawn pixels unchanged.
                    const QImage drawn(QStringLiteral(":/images/%1.xpm").arg(name));
                    EXPECT_EQ(image, drawn.convertToFormat(QImage::Format_RGB32));
                }
                // The tile shows, and inside the frame the picture's strokes
                // stand out from it as non-text graphics must (3:1).
                int onFace = 0, standingOut = 0;
                // Leaves out 2 pixels on each side at ratio 1 and 4 at ratio 2, so that the
                // contrasting frame cannot pass for strokes of the picture.
                const int inset = int(2 * ratio);
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QColor pixel = image.pixelColor(x, y);
                        onFace += pixel == face;
                        const bool inside = x >= inset && y >= inset && x < image.width() - inset &&
                                            y < image.height() - inset;
                        standingOut += inside && ContrastRatio(pixel, face) >= kGraphicContrast;
                    }
                // At least a twentieth of the pixels must be bare tile: 17 of 357 at ratio 1, 71
                // of 1428 at ratio 2.
                EXPECT_GE(onFace, image.width() * image.height() / 20);
                // The minimum grows with the area: 12 pixels at ratio 1, 48 at ratio 2.
                EXPECT_GE(standingOut, int(12 * ratio * ratio));
                // The frame's outer corner: lit when raised, shaded when pressed.
                EXPECT_EQ(image.pixelColor(0, 0), IsPressed(name) ? colours.edge : colours.light);
            }
        }
    }
}

TEST(Images, DrawnImagesAreKeptPerPaletteUntilDropped) {
    ASSERT_TRUE(LoadItemImages());
    const ImageColours light = ImageColoursOf(QApplication::style()->standardPalette());
    const ImageColours dark = ImageColoursOf(test::AdwaitaDarkPalette());
    const QImage lightImage = ItemImage("text", 1.0, light).toImage();
    const QImage darkImage = ItemImage("text", 1.0, dark).toImage();
    EXPECT_NE(lightImage, darkImage);
    // Asked again, the same pixmap; after a drop one drawn anew alike.
    const qint64 drawn = ItemImage("text", 1.0, dark).cacheKey();
    EXPECT_EQ(ItemImage(ImageRef("text"), 1.0, dark).toImage(), darkImage);
    // An equal cache key means the stored pixmap was handed out again; equal pixels alone would
    // not tell it from a fresh drawing.
    EXPECT_EQ(ItemImage("text", 1.0, dark).cacheKey(), drawn);
    // Drops the images of both palettes, so both are asked for again below and compared with the
    // copies taken before.
    DropDrawnItemImages();
    EXPECT_NE(ItemImage("text", 1.0, dark).cacheKey(), drawn);
    EXPECT_EQ(ItemImage("text", 1.0, dark).toImage(), darkImage);
    EXPECT_EQ(ItemImage("text", 1.0, light).toImage(), lightImage);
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
