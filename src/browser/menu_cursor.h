// The selection and scroll position of the menu shown: which line is
// selected, which line is at the top, and how far the view is scrolled
// sideways. Pure bookkeeping; the window draws what it says.
#pragma once

namespace corvane {

// Scroll requests (vertical: up/down, horizontal: left/right).
enum ScrollCode : int {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    ScrollTop = 6,
    ScrollBottom = 7,
    EndScroll = 8,
};

class MenuCursor {
public:
    int SelectedLine() const { return selectedLine_; }
    int TopLine() const { return topLine_; }
    int MaxTopLine() const { return maxTopLine_; }
    int VisibleLines() const { return visibleLines_; }
    int LeftColumn() const { return leftColumn_; }
    int MaxLeftColumn() const { return maxLeftColumn_; }

    void Select(int line) { selectedLine_ = line; }
    // A new menu: nothing selected, the top line it had last time.
    void ShowMenu(int savedTopLine);
    // A new view size: the ranges follow and the positions are clamped.
    void Fit(int lineCount, int visibleLines, int maxLeftColumn);

    // The step actually taken (0: nothing moved).
    int ScrollVertical(int code, int thumb);
    int ScrollHorizontal(int code, int thumb);
    // The top line set directly (clamped at 0 below, unclamped above, as
    // the arrow keys' wrap-around needs).
    void SetTopLine(int line);
    // The smallest move of the top line (within its range) that shows `line`.
    void Reveal(int line);
    void ResetLeftColumn() { leftColumn_ = 0; }

    // Up and Down arrows over a menu of `lineCount` lines.
    void SelectPrevious(int lineCount);
    void SelectNext(int lineCount);

private:
    void KeepSelectionVisible();

    int selectedLine_ = -1;
    int topLine_ = 0;
    int maxTopLine_ = 0;
    int visibleLines_ = 0;
    int leftColumn_ = 0;
    int maxLeftColumn_ = 0;
};

} // namespace corvane
