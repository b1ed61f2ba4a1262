#include "ui/palette_colours.h"

#include <cmath>

namespace corvane {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

// The design's red for error lines; on dark backgrounds a lighter red.
const QColor kErrorRed(0xb0, 0x00, 0x00);

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum) {
    if (ContrastRatio(wanted, background) >= minimum)
        return wanted;
    // Towards white on a dark background, towards black on a light one, in
    // small steps so that the colour keeps as much of its hue as it can.
    const QColor end = Luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step) {
        const QColor tried = Mix(wanted, end, static_cast<double>(step) / kSteps);
        if (ContrastRatio(tried, background) >= minimum)
            return tried;
    }
    return end;
}

MenuColours MenuColoursOf(const QPalette& palette) {
    MenuColours c;
    c.background = palette.color(QPalette::Active, QPalette::Base);
    c.text = ReadableOn(palette.color(QPalette::Active, QPalette::Text), c.background);
    c.link = ReadableOn(palette.color(QPalette::Active, QPalette::Link), c.background);
    c.error = ReadableOn(kErrorRed, c.background);
    c.selectedFill = palette.color(QPalette::Active, QPalette::Highlight);
    c.selectedText =
        ReadableOn(palette.color(QPalette::Active, QPalette::HighlightedText), c.selectedFill);
    // Halfway to the background: still plainly the selection, but not the focus.
    c.dimmedFill = Mix(c.selectedFill, c.background, 0.6);
    c.dimmedText = ReadableOn(c.text, c.dimmedFill);
    c.focusFrame = ReadableOn(c.selectedFill, c.background, 3.0);
    return c;
}

StripColours StripColoursOf(const QPalette& palette) {
    StripColours c;
    c.face = palette.color(QPalette::Active, QPalette::Window);
    c.text = ReadableOn(palette.color(QPalette::Active, QPalette::WindowText), c.face);
    return c;
}

bool IsDarkPalette(const QPalette& palette) {
    return Luminance(palette.color(QPalette::Active, QPalette::Window)) <
           Luminance(palette.color(QPalette::Active, QPalette::WindowText));
}

ImageColours ClassicImageColours() {
    ImageColours c;
    c.face = QColor(0xC0, 0xC0, 0xC0);
    c.light = Qt::white;
    c.shade = QColor(0x80, 0x80, 0x80);
    c.edge = Qt::black;
    c.ink = Qt::black;
    c.paper = Qt::white;
    c.accent = QColor(0x00, 0x00, 0x80);
    c.mark = QColor(0x80, 0x00, 0x00);
    return c;
}

ImageColours ImageColoursOf(const QPalette& palette) {
    if (!IsDarkPalette(palette))
        return ClassicImageColours();
    ImageColours c;
    const auto colour = [&palette](QPalette::ColorRole role) {
        return palette.color(QPalette::Active, role);
    };
    c.classic = false;
    c.face = colour(QPalette::Button);
    c.light = colour(QPalette::Light);
    c.shade = colour(QPalette::Dark);
    // Some schemes give a light shadow; the outer edge stays the darker one.
    c.edge = Luminance(colour(QPalette::Shadow)) <= Luminance(c.shade) ? colour(QPalette::Shadow)
                                                                       : c.shade;
    c.ink = ReadableOn(colour(QPalette::ButtonText), c.face, kReadableContrast);
    c.paper = colour(QPalette::Base);
    // Drawn on pages and on the tile alike: readable on both.
    const auto onPaperAndFace = [&c](const QColor& wanted) {
        return ReadableOn(ReadableOn(wanted, c.paper, kGraphicContrast), c.face, kGraphicContrast);
    };
    c.accent = onPaperAndFace(colour(QPalette::Link));
    c.mark = onPaperAndFace(ClassicImageColours().mark);
    return c;
}

} // namespace corvane
