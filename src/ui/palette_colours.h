// The colours menus and the strip are drawn in, taken from the active
// palette and kept readable: text keeps a contrast of at least 4.5:1 with
// what it is drawn on, in light, dark and high-contrast palettes alike.
#pragma once

#include <QColor>
#include <QPalette>

namespace corvane {

inline constexpr double kReadableContrast = 4.5;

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

} // namespace corvane
