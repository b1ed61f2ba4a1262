#include "browser/menu_cursor.h"

#include <algorithm>

namespace corvane {

void MenuCursor::ShowMenu(int savedTopLine) {
    selectedLine_ = -1;
    topLine_ = std::max(0, savedTopLine);
}

void MenuCursor::Fit(int lineCount, int visibleLines, int maxLeftColumn) {
    visibleLines_ = visibleLines;
    maxTopLine_ = std::max(0, lineCount - visibleLines);
    topLine_ = std::min(topLine_, maxTopLine_);
    maxLeftColumn_ = std::max(0, maxLeftColumn);
    leftColumn_ = std::min(leftColumn_, maxLeftColumn_);
}

int MenuCursor::ScrollVertical(int code, int thumb) {
    const int page = std::max(1, visibleLines_);
    int d = 0;
    switch (code) {
    case LineUp:
        d = -1;
        break;
    case LineDown:
        d = 1;
        break;
    case PageUp:
        d = -page;
        break;
    case PageDown:
        d = page;
        break;
    case ThumbTrack:
        d = thumb - topLine_;
        break;
    case ScrollTop:
        d = -topLine_;
        break;
    case ScrollBottom:
        d = maxTopLine_ - topLine_;
        break;
    default:
        break; // the thumb's release and anything else
    }
    d = std::clamp(d, -topLine_, std::max(0, maxTopLine_ - topLine_));
    topLine_ += d;
    return d;
}

int MenuCursor::ScrollHorizontal(int code, int thumb) {
    int d = 0;
    switch (code) {
    case LineUp:
        d = -1;
        break;
    case LineDown:
        d = 1;
        break;
    case PageUp:
        d = -8;
        break;
    case PageDown:
        d = 8;
        break;
    case ThumbPosition:
        d = thumb - leftColumn_;
        break;
    default:
        break; // the dragged thumb moves the view only when released
    }
    d = std::clamp(d, -leftColumn_, std::max(0, maxLeftColumn_ - leftColumn_));
    leftColumn_ += d;
    return d;
}

void MenuCursor::SetTopLine(int line) {
    topLine_ = std::max(0, line);
}

void MenuCursor::SelectPrevious(int lineCount) {
    if (selectedLine_ == 0 || selectedLine_ == -1) {
        selectedLine_ = lineCount - 1;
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
