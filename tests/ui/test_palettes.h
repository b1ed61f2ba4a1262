// Palettes as desktops set them, for drawing in light, dark and high
// contrast.
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>
#include <utility>

namespace corvane::test {

// Every role of the active, inactive and disabled groups alike.
inline QPalette PaletteOf(std::initializer_list<std::pair<QPalette::ColorRole, QRgb>> roles) {
    // A role missing from the list stays unset in `p`, so it takes whatever Qt's default palette
    // gives it. A test that depends on a colour has to list it here.
    QPalette p;
    // The three-argument form of setColor is not needed, because without a group the colour goes
    // to all three. Disabled text therefore looks like enabled text. QColor ignores the alpha byte
    // of a QRgb, so 0x353535, whose top byte is 0, is still opaque. A role listed twice keeps its
    // last colour.
    for (const auto& [role, rgb] : roles)
        p.setColor(role, QColor(rgb));
    return p;
}

// Adwaita-Dark's colours.
inline QPalette AdwaitaDarkPalette() {
    // The edge colours fall steadily around the button face: Light 0x51, Midlight 0x44, Button
    // 0x37, Mid 0x2a, Dark 0x1e, Shadow 0x00. This is the regular order, against which the next
    // palette is the exception.
    return PaletteOf({{QPalette::Window, 0x353535},
                      {QPalette::WindowText, 0xeeeeec},
                      {QPalette::Base, 0x2d2d2d},
                      {QPalette::Text, 0xeeeeec},
                      {QPalette::Button, 0x373737},
                      {QPalette::ButtonText, 0xeeeeec},
                      {QPalette::Light, 0x515151},
                      {QPalette::Midlight, 0x444444},
                      {QPalette::Mid, 0x2a2a2a},
                      {QPalette::Dark, 0x1e1e1e},
                      {QPalette::Shadow, 0x000000},
                      {QPalette::Highlight, 0x15539e},
                      {QPalette::HighlightedText, 0xffffff},
                      {QPalette::Link, 0x3584e4}});
}

// qt6ct's "darker" scheme for Fusion: its shadow is lighter than its face.
inline QPalette FusionDarkerPalette() {
    // Mid (0x4a4947) is also lighter than the button face (0x424245), and Shadow is lighter even
    // than Light (0x979797). Drawing that takes Shadow for the darkest edge, or Mid for darker
    // than the face, shows up with these colours.
    return PaletteOf({{QPalette::Window, 0x222020},
                      {QPalette::WindowText, 0xffffff},
                      {QPalette::Base, 0x3d3d3d},
                      {QPalette::Text, 0xffffff},
                      {QPalette::Button, 0x424245},
                      {QPalette::ButtonText, 0xffffff},
                      {QPalette::Light, 0x979797},
                      {QPalette::Midlight, 0x5e5c5b},
                      {QPalette::Mid, 0x4a4947},
                      {QPalette::Dark, 0x302f2e},
                      {QPalette::Shadow, 0xe7e4e0},
                      {QPalette::Highlight, 0x12608a},
                      {QPalette::HighlightedText, 0xf9f9f9},
                      {QPalette::Link, 0x0986d3}});
}

// High contrast: white on black, black buttons, yellow selection.
inline QPalette HighContrastDarkPalette() {
    // Window, Base and Button are the same black, so a fill cannot set a button off from what lies
    // behind it; the edge colours have to. Mid and Dark are one grey, and no step shows between
    // them.
    return PaletteOf({{QPalette::Window, 0x000000},
                      {QPalette::WindowText, 0xffffff},
                      {QPalette::Base, 0x000000},
                      {QPalette::Text, 0xffffff},
                      {QPalette::Button, 0x000000},
                      {QPalette::ButtonText, 0xffffff},
                      {QPalette::Light, 0xffffff},
                      {QPalette::Midlight, 0xc0c0c0},
                      {QPalette::Mid, 0x808080},
                      {QPalette::Dark, 0x808080},
                      {QPalette::Shadow, 0xffffff},
                      {QPalette::Highlight, 0xffff00},
                      {QPalette::HighlightedText, 0x000000},
                      {QPalette::Link, 0x00ffff}});
}

// High contrast the other way: black on white.
inline QPalette HighContrastLightPalette() {
    // Light equals the white face, so a light edge vanishes and the black Dark and Shadow carry
    // the outline. Midlight and Mid are not listed and stay unset.
    return PaletteOf({{QPalette::Window, 0xffffff},
                      {QPalette::WindowText, 0x000000},
                      {QPalette::Base, 0xffffff},
                      {QPalette::Text, 0x000000},
                      {QPalette::Button, 0xffffff},
                      {QPalette::ButtonText, 0x000000},
                      {QPalette::Light, 0xffffff},
                      {QPalette::Dark, 0x000000},
                      {QPalette::Shadow, 0x000000},
                      {QPalette::Highlight, 0x000080},
                      {QPalette::HighlightedText, 0xffffff},
                      {QPalette::Link, 0x0000ee}});
}

} // namespace corvane::test
