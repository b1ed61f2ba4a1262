/*
 * Keeps the selected line and the scroll offsets of a menu as plain numbers, with limits that Fit
 * works out from the view size. Scroll requests for both directions go through one helper, while
 * the arrow keys move the selection first and then pull the top line after it. For a new menu
 * ShowMenu comes before Fit, since Fit is what lowers a saved top line that is too large.
 */
#include "browser/menu_cursor.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kColumnsPerPage = 8;

// How one direction of the view answers scroll requests.
struct ScrollAxis {
    int page;
    int thumbCode; // the thumb event that moves it
    bool hasEnds;  // ScrollTop and ScrollBottom move it
};

// Applies one request to `position` in 0..`max` (any other request leaves it
// where it is); the step taken.
int Scroll(int& position, int max, const ScrollAxis& axis, int code, int thumb) {
    int d = 0;
    if (code == axis.thumbCode)
        d = thumb - position;
    else if (code == LineUp)
        d = -1;
    else if (code == LineDown)
        d = 1;
    else if (code == PageUp)
        d = -axis.page;
    else if (code == PageDown)
        d = axis.page;
    else if (axis.hasEnds && code == ScrollTop)
        d = -position;
    else if (axis.hasEnds && code == ScrollBottom)
        d = max - position;
    // Keeps the position in range: at 95 of 100, a page of 20 moves 5. The inner max matters when
    // SetTopLine has left the position past the end, as a request that asks for no step would
    // otherwise pull it back.
    d = std::clamp(d, -position, std::max(0, max - position));
    position += d;
    return d;
}

} // namespace

void MenuCursor::ShowMenu(int savedTopLine) {
    selectedLine_ = -1;
    topLine_ = std::max(0, savedTopLine);
}

void MenuCursor::Fit(int lineCount, int visibleLines, int maxLeftColumn) {
    visibleLines_ = visibleLines;
    // 100 lines in a view of 20 give 80; a menu shorter than the view gives 0 and cannot scroll.
    maxTopLine_ = std::max(0, lineCount - visibleLines);
    topLine_ = std::min(topLine_, maxTopLine_);
    maxLeftColumn_ = std::max(0, maxLeftColumn);
    leftColumn_ = std::min(leftColumn_, maxLeftColumn_);
}

int MenuCursor::ScrollVertical(int code, int thumb) {
    return Scroll(topLine_, maxTopLine_, {std::max(1, visibleLines_), ThumbTrack, true}, code,
                  thumb);
}

int MenuCursor::ScrollHorizontal(int code, int thumb) {
    // The dragged thumb moves the view sideways only when released.
    return Scroll(leftColumn_, maxLeftColumn_, {kColumnsPerPage, ThumbPosition, false}, code,
                  thumb);
}

void MenuCursor::SetTopLine(int line) {
    topLine_ = std::max(0, line);
}

void MenuCursor::Reveal(int line) {
    const int visible = std::max(1, visibleLines_);
    if (line < topLine_)
        topLine_ = line;
    else if (line >= topLine_ + visible)
        topLine_ = line - visible + 1;
    topLine_ = std::clamp(topLine_, 0, maxTopLine_);
}

void MenuCursor::SelectPrevious(int lineCount) {
    if (selectedLine_ == 0 || selectedLine_ == -1) {
        selectedLine_ = lineCount - 1;
        // With 100 lines and 20 visible this selects 99 and puts 80 on top. An empty menu ends
        // with -1 selected and the top at 0.
        SetTopLine(selectedLine_ + 1 - visibleLines_);
        return;
    }
    --selectedLine_;
    if (selectedLine_ < topLine_)
        ScrollVertical(LineUp, 0);
    KeepSelectionVisible();
}

void MenuCursor::SelectNext(int lineCount) {
    if (lineCount == 0) {
        selectedLine_ = -1;
        return;
    }
    if (selectedLine_ == -1 || selectedLine_ == lineCount - 1) {
        selectedLine_ = 0;
        topLine_ = 0;
        return;
    }
    ++selectedLine_;
    if (selectedLine_ - topLine_ + 1 > visibleLines_)
        ScrollVertical(LineDown, 0);
    KeepSelectionVisible();
}

void MenuCursor::KeepSelectionVisible() {
    if (selectedLine_ - topLine_ > visibleLines_)
        topLine_ = selectedLine_ - visibleLines_ + 1;
    if (selectedLine_ < topLine_)
        topLine_ = selectedLine_;
}

} // namespace corvane
