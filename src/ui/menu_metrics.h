// The pixel layout of the browser window's text area.
#pragma once

namespace corvane {

// The pixel layout of the text area (pixels unless said otherwise).
struct MenuMetrics {
    int charWidth = 0;
    // The advance of one column of text: a fixed-pitch font's exact
    // character advance (often fractional), else charWidth.
    double columnAdvance = 1;
    int capsWidth = 0;
    int textHeight = 0;
    int maxLineWidth = 0;
    int textLeft = 0; // where the name text starts before any sideways scrolling
    int cellWidth = 0;
    int cellHeight = 0;
    int lineHeight = 1;
    int clientWidth = 0;
    int clientHeight = 0;
    int vBarWidth = 0;
    int hBarHeight = 0;
    int stripHeight = 0;
    int textWidth = 0;
    int textAreaHeight = 0;
    int visibleLines = 0;
};

} // namespace corvane
