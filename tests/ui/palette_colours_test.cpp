/*
 * Measures the colours the window derives from a palette, for menu lines and for the strip,
 * against the contrast that text needs. Palettes set up by hand and those of the style and
 * application go through MenuColoursOf and StripColoursOf, and each text colour is compared with
 * the fill it is drawn on. ReadableOn is also tried alone.
 */
#include "ui/palette_colours.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// A dark palette as dark themes set it (Adwaita-Dark's colours).
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
    p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x2a, 0x76, 0xc6)); // too dark on #2D2D2D as given
    return p;
}

// High contrast: white on black, yellow selection.
QPalette HighContrastPalette() {
    // This constructor takes the button colour first and the window colour second, so the window
    // is black and the buttons white.
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Highlight, Qt::yellow);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, Qt::cyan);
    return p;
}

TEST(PaletteColours, ContrastRatiosAreThoseOfTheFormula) {
    // The formula is (lighter + 0.05) / (darker + 0.05) on luminance: 1.05 / 0.05 = 21 for white
    // and black, the largest possible, and 1 for equal colours.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    // The error red the dark style showed on its grey.
    EXPECT_NEAR(ContrastRatio(QColor(0xa2, 0x05, 0x05), QColor(0x2d, 0x2d, 0x2d)), 1.7, 0.1);
}

TEST(PaletteColours, EveryTextReadsInLightDarkAndHighContrast) {
    const std::vector<std::pair<std::string, QPalette>> palettes = {
        {"light (the style's own)", QApplication::style()->standardPalette()},
        {"the application's", QApplication::palette()},
        {"dark", DarkPalette()},
        {"high contrast", HighContrastPalette()},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        const MenuColours c = MenuColoursOf(palette);
        EXPECT_GE(ContrastRatio(c.text, c.background), kReadableContrast);
        EXPECT_GE(ContrastRatio(c.link, c.background), kReadableContrast);
        EXPECT_GE(ContrastRatio(c.error, c.background), kReadableContrast);
        EXPECT_GE(ContrastRatio(c.selectedText, c.selectedFill), kReadableContrast);
        // Selected and dimmed text are held against their own fills, since the menu background
        // does not lie behind them.
        EXPECT_GE(ContrastRatio(c.dimmedText, c.dimmedFill), kReadableContrast);
        EXPECT_NE(c.dimmedFill, c.selectedFill); // focus shows in the selection
        EXPECT_NE(c.dimmedFill, c.background);
        // Errors stay red, links tell themselves from info text.
        EXPECT_GT(c.error.red(), c.error.green());
        EXPECT_NE(c.link, c.text);
        const StripColours s = StripColoursOf(palette);
        EXPECT_EQ(s.face, palette.color(QPalette::Window));
        EXPECT_GE(ContrastRatio(s.text, s.face), kReadableContrast);
    }
}

TEST(PaletteColours, AReadableColourIsKeptAsItIs) {
    // This red has a contrast of about 7.4 on white and must come back unchanged. The next one has
    // only 1.7 on its grey, so it has to be altered, yet must still have more red than blue.
    EXPECT_EQ(ReadableOn(QColor(0xb0, 0, 0), Qt::white), QColor(0xb0, 0, 0));
    const QColor lifted = ReadableOn(QColor(0xa2, 0x05, 0x05), QColor(0x2d, 0x2d, 0x2d));
    EXPECT_GE(ContrastRatio(lifted, QColor(0x2d, 0x2d, 0x2d)), kReadableContrast);
    EXPECT_GT(lifted.red(), lifted.blue());
}

} // namespace
} // namespace corvane
