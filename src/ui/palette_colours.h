// The colours menus and the strip are drawn in, taken from the active
// palette and kept readable: text keeps a contrast of at least 4.5:1 with
// what it is drawn on, in light, dark and high-contrast palettes alike.
#pragma once

#include <QColor>
#include <QPalette>

namespace corvane {

inline constexpr double kReadableContrast = 4.5;
// Strokes and marks of a picture against what they are drawn on.
inline constexpr double kGraphicContrast = 3.0;

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted`, made lighter or darker just enough to read on `background`.
QColor ReadableOn(const QColor& wanted, const QColor& background,
                  double minimum = kReadableContrast);

struct MenuColours {
    QColor background;
    QColor text;  // info lines and item names drawn without a link colour
    QColor link;  // lines that open something
    QColor error; // error lines
    QColor selectedFill, selectedText;
    QColor dimmedFill, dimmedText; // the selection while the view has no focus
    QColor focusFrame;
};
MenuColours MenuColoursOf(const QPalette& palette);

// The strip's face and its text.
struct StripColours {
    QColor face;
    QColor text;
};
StripColours StripColoursOf(const QPalette& palette);

// A palette whose windows are darker than their text.
bool IsDarkPalette(const QPalette& palette);

// The colours the item images and the strip's buttons are drawn in. A light
// palette keeps the classic ones, those of the hand-drawn pixels; a dark
// one gives the tile, its frame and the pictures' ink, paper and accent.
struct ImageColours {
    bool classic = true;
    QColor face;         // the tile
    QColor light, shade; // the frame's lit edge and its inner shaded one
    QColor edge;         // the frame's outer shaded edge
    QColor ink;          // outlines and marks
    QColor paper;        // pages and sheets
    QColor accent;       // text on a page, numbers, signs
    QColor mark;         // red marks: digits, a handle, a chimney
    bool operator==(const ImageColours&) const = default;
};
ImageColours ImageColoursOf(const QPalette& palette);
// The classic colours alone, as without a palette.
ImageColours ClassicImageColours();

} // namespace corvane
