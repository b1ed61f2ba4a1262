// The frame's view of the menu shown: layout, scrolling, clicks, pop-ups and
// moving the selection; the widget hands its input here.
#include "ui/gopher_frame.h"

#include "browser/empty_area_hint.h"
#include "browser/line_description.h"
#include "browser/menu_lines.h"
#include "ui/item_images.h"
#include "ui/menu_painter.h"
#include "ui/menu_view.h"
#include "ui/menu_view_accessible.h"
#include "ui/qt_desktop.h"
#include "ui/status_area.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace corvane {

// --- what the text area hands over ---

void CGopherFrame::PaintArea(QPainter& painter, const QRect& update) {
    // The hint depends on whether an operation runs as well as on the line count, so the area must
    // be painted again when an operation ends without lines. RunOperation asks for that update.
    ++paintPasses_;
    PaintMenuLines(painter, update, *client_, State(), metrics_, menuText_, TextX());
    const std::vector<std::string> hint =
        EmptyAreaHint(State().LineCount() > 0, OperationsRunning() > 0);
    if (!hint.empty())
        PaintAreaHint(painter, *client_, metrics_, hint);
}

void CGopherFrame::AreaResized(int width, int height) {
    Relayout(width, height);
}

void CGopherFrame::AreaClicked(int x, int y) {
    ClickAt(x, y);
}

void CGopherFrame::AreaDoubleClicked(int x, int y) {
    DoubleClickAt(x, y);
}

void CGopherFrame::AreaRightClicked() {
    Flip();
}

bool CGopherFrame::AreaKeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
    return KeyPressed(qtKey, text, modifiers);
}

void CGopherFrame::AreaWheel(int angleDelta) {
    WheelScrolled(angleDelta);
}

void CGopherFrame::AreaFocusChanged(bool focused) {
    // The focus frame and the selection's highlight follow the focus.
    client_->update();
    // AnnounceChanges speaks only when the selected line differs from the last one announced.
    // Focus that returns to an unchanged selection therefore has to announce it here.
    if (focused)
        AnnounceSelection(client_, State().SelectedLine(), true);
}

// --- what screen readers read ---

QString CGopherFrame::AccessibleMenuName() const {
    return windowTitle();
}

AccessibleLine CGopherFrame::AccessibleLineAt(int line) const {
    AccessibleLine facts;
    if (line < 0 || line >= LineCount())
        return facts;
    const MenuLine drawn = State().Line(line);
    facts.name = LineText(line).trimmed();
    facts.description = QString::fromStdString(LineKindDescription(drawn));
    facts.staticText = IsStaticTextLine(drawn);
    const int row = line - State().TopLine();
    if (row >= 0 && row < std::max(1, metrics_.visibleLines))
        facts.rect = QRect(0, row * metrics_.lineHeight, metrics_.textWidth, metrics_.lineHeight);
    return facts;
}

// Gives -1 over the scroll bars, over the status strip and over the blank space below the last
// line, so a result of 0 or more can be passed to AccessibleLineAt.
int CGopherFrame::AccessibleLineUnder(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= metrics_.textWidth || point.y() < 0 ||
        point.y() >= metrics_.textAreaHeight)
        return -1;
    const int line = HitTest(point.x(), point.y(), metrics_, TextX(), State().TopLine()).line;
    return line < LineCount() ? line : -1;
}

// Compares what is shown with what was last announced, so repeated calls without a change stay
// silent. Relayout ends with this call.
void CGopherFrame::AnnounceChanges() {
    if (!client_)
        return;
    if (State().Shown() != announcedMenu_) {
        announcedMenu_ = State().Shown();
        announcedLine_ = -1;
        AnnounceNewMenu(client_);
    }
    if (State().SelectedLine() != announcedLine_) {
        announcedLine_ = State().SelectedLine();
        AnnounceSelection(client_, announcedLine_, client_->hasFocus());
    }
}

// Three lines per notch of 120; what a touchpad sends in smaller steps adds
// up until it makes a line.
void CGopherFrame::WheelScrolled(int angleDelta) {
    // 40 units make a line. Three steps of 15 add up to 45, which scrolls one line and keeps 5.
    // Division truncates toward zero, so -50 gives -1 line and keeps -10, and both directions
    // behave alike.
    constexpr int kPerLine = 120 / 3;
    wheelRemainder_ += angleDelta;
    const int lines = wheelRemainder_ / kPerLine;
    wheelRemainder_ -= lines * kPerLine;
    if (lines != 0)
        ScrollPixels(State().ScrollVertical(ThumbTrack, State().TopLine() - lines));
}

// --- measuring and layout ---

int CGopherFrame::ColumnsWidth(int columns) const {
    return static_cast<int>(std::lround(columns * metrics_.columnAdvance));
}

// The x of the text after sideways scrolling, negative once the text starts left of the edge. With
// textLeft 45, left column 8 and an advance of 7.5 it is 45 - 60 = -15. Hit testing and the pop-up
// anchors use the same value, so they follow the scroll.
int CGopherFrame::TextX() const {
    return metrics_.textLeft - ColumnsWidth(State().Cursor().LeftColumn());
}

// Reads cellWidth and cellHeight, so the image size must be set first. Relayout has to run
// afterwards, because it turns these measures into visible lines and scroll limits.
void CGopherFrame::MeasureFont() {
    const QFont font = client_->font();
    const QFontMetrics fontMetrics(font);
    menuText_.SetFont(font);
    widthMenu_ = nullptr; // measured anew in this font
    MenuMetrics& m = metrics_;
    m.charWidth = menuText_.Gridded() ? std::max(1, qRound(menuText_.CellWidth()))
                                      : std::max(1, fontMetrics.averageCharWidth());
    m.columnAdvance = menuText_.Gridded() ? menuText_.CellWidth() : m.charWidth;
    const bool variablePitch = !QFontInfo(font).fixedPitch();
    // A capital counts as one and a half average characters in a proportional font and as one in a
    // fixed-pitch font. With charWidth 7 that is 21 / 2 = 10 or 7. Images 21 pixels wide then give
    // a textLeft of 50 or 45.
    m.capsWidth = (variablePitch ? 3 : 2) * m.charWidth / 2;
    m.textHeight = fontMetrics.height() + std::max(0, fontMetrics.leading());
    m.maxLineWidth = 81 * m.capsWidth; // at least; Relayout widens it for longer lines
    // Five caps widths leave room for the marker and the type image in a
    // proportional font; a narrow fixed-pitch font gets that room all the same.
    m.textLeft = std::max(5 * m.capsWidth, 2 * m.cellWidth + 3);
    // The 1 keeps the height above zero, since Relayout divides by it.
    m.lineHeight = std::max({m.cellHeight, m.textHeight, 1});
}

void CGopherFrame::RelayoutClient() {
    if (client_ && !closed_)
        Relayout(client_->width(), client_->height());
}

// Works in a fixed order: the sizes first, then the cursor's limits through Fit, then the bars,
// whose ranges are read from the fitted cursor. Setting the bars before Fit would show the limits
// of the former size or menu.
void CGopherFrame::Relayout(int width, int height) {
    MenuMetrics& m = metrics_;
    m.clientWidth = width;
    m.clientHeight = height;
    m.stripHeight = m.cellHeight + 3;
    m.textWidth = m.clientWidth - m.vBarWidth;
    m.textAreaHeight = m.clientHeight - m.stripHeight - m.hBarHeight;
    // Only whole lines count. A client height of 400 with a strip of 20 and a bar of 15 leaves 365
    // pixels, which is 21 lines of 17 with 8 pixels over.
    m.visibleLines = m.textAreaHeight / m.lineHeight;
    // Sideways scrolling reaches the end of the widest line.
    m.maxLineWidth = std::max(81 * m.capsWidth, m.textLeft + ColumnsWidth(WidestLineColumns() + 1));

    if (vBar_)
        vBar_->setGeometry(m.textWidth, 0, m.vBarWidth, std::max(0, m.textAreaHeight));
    if (hBar_)
        hBar_->setGeometry(0, m.textAreaHeight, std::max(0, m.textWidth), m.hBarHeight);

    // The overhang is rounded up to whole columns so that the end of the widest line can be
    // reached: 245 pixels at 10 a column allow 25 columns, not 24. A menu narrower than the area
    // allows none.
    State().Fit(m.visibleLines, static_cast<int>(std::ceil(
                                    std::max(0, m.maxLineWidth - m.textWidth) / m.columnAdvance)));
    const MenuCursor& cursor = State().Cursor();
    if (vBar_) {
        // While settingBar_ is set the action handlers return at once, so a change made by the
        // program is not taken for a scroll by the user.
        settingBar_ = true;
        vBar_->setRange(0, cursor.MaxTopLine());
        vBar_->setPageStep(std::max(1, m.visibleLines));
        settingBar_ = false;
        SetBarPosition(vBar_, cursor.TopLine());
    }
    if (hBar_) {
        settingBar_ = true;
        hBar_->setRange(0, cursor.MaxLeftColumn());
        hBar_->setPageStep(8);
        settingBar_ = false;
        SetBarPosition(hBar_, cursor.LeftColumn());
    }

    if (strip_)
        strip_->LayoutStrip(0, m.clientHeight - m.stripHeight, m.clientWidth, m.stripHeight);
    if (filler_)
        filler_->setGeometry(m.textWidth, m.textAreaHeight, m.vBarWidth, m.hBarHeight);

    // A visible area is drawn before this returns, which shows a growing menu without waiting for
    // the event loop. A hidden one only gets an update request.
    if (client_->isVisible())
        client_->repaint();
    else
        client_->update();
    AnnounceChanges();
}

// Setting the slider position can trigger a slider action, which would come back as a scroll,
// hence the guard. The former value is put back rather than false, so a caller that already holds
// the guard keeps it.
void CGopherFrame::SetBarPosition(QScrollBar* bar, int position) {
    if (!bar)
        return;
    const bool was = settingBar_;
    settingBar_ = true;
    bar->setSliderPosition(position);
    bar->setValue(position);
    settingBar_ = was;
}

// Keeps its result between calls and measures only lines added since: a menu that grows from 100
// to 150 lines costs at most 50 measurements. Another menu, a change of the "previous" line or a
// lower line count starts over, as does MeasureFont by clearing widthMenu_.
int CGopherFrame::WidestLineColumns() {
    const CGopherMenu* shown = State().Shown();
    const bool previous = State().IsPreviousLine(0);
    if (shown != widthMenu_ || previous != widthPrevious_ || State().LineCount() < widthLines_) {
        widthMenu_ = shown;
        widthPrevious_ = previous;
        widthLines_ = 0;
        widestColumns_ = 0;
    }
    // A line takes at most a cell per byte of its label: only a line whose
    // bytes could beat the widest so far is decoded and measured.
    constexpr int kLabelExtra = 1; // the blank before a name
    const int previousExtra = PreviousLabelExtra();
    for (; widthLines_ < State().LineCount(); ++widthLines_) {
        const int extra = State().IsPreviousLine(widthLines_) ? previousExtra : kLabelExtra;
        const auto bytes = static_cast<int>(
            shown->items.FieldsAt(static_cast<size_t>(widthLines_)).displayName.size());
        // With a widest line of 40 columns, a name of 30 bytes can reach 31 at most and is skipped
        // without being decoded.
        if (bytes + extra > widestColumns_)
            widestColumns_ =
                std::max(widestColumns_, menuText_.Columns(LineLabel(State(), widthLines_)));
    }
    return widestColumns_;
}

QString CGopherFrame::LineText(int line) const {
    return LineLabel(State(), line);
}

// The row is counted from the top line of this moment, so call it before the view scrolls for the
// old place and afterwards for the new one.
void CGopherFrame::InvalidateLine(int line) {
    if (client_)
        client_->update(0, (line - State().TopLine()) * metrics_.lineHeight, metrics_.clientWidth,
                        metrics_.lineHeight);
}

// Draws the line before returning, which the pop-ups need to show the pressed image before their
// menu opens. A hidden area falls back to the queued update.
void CGopherFrame::RepaintLine(int line) {
    if (client_ && client_->isVisible())
        client_->repaint(0, (line - State().TopLine()) * metrics_.lineHeight, metrics_.clientWidth,
                         metrics_.lineHeight);
    else
        InvalidateLine(line);
}

// --- scrolling ---

// The text area's pixels follow a move of the top line by `lines`; a move
// of a page or more repaints it whole.
void CGopherFrame::ScrollPixels(int lines) {
    if (lines == 0 || !client_)
        return;
    const QRect area(0, 0, metrics_.textWidth, metrics_.textAreaHeight);
    if (std::abs(lines) >= std::max(1, metrics_.visibleLines))
        client_->update(area);
    else
        client_->scroll(0, -lines * metrics_.lineHeight, area);
    SetBarPosition(vBar_, State().TopLine());
    AnnounceScroll(client_);
}

void CGopherFrame::ScrollVertical(int code, int thumb) {
    ScrollPixels(State().ScrollVertical(code, thumb));
}

void CGopherFrame::ScrollHorizontal(int code, int thumb) {
    const int d = State().ScrollHorizontal(code, thumb);
    if (d == 0)
        return;
    const QRect area(0, 0, metrics_.textWidth, metrics_.textAreaHeight);
    // The pixels move when a column is whole pixels wide; else all is drawn anew.
    if (metrics_.columnAdvance == metrics_.charWidth)
        client_->scroll(-d * metrics_.charWidth, 0, area);
    else
        client_->update(area);
    SetBarPosition(hBar_, State().Cursor().LeftColumn());
}

namespace {

// The two bars share these codes, so LineUp and PageUp mean left on the horizontal one. An action
// without a counterpart becomes EndScroll.
int ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return PageDown;
    case QAbstractSlider::SliderToMinimum:
        return ScrollTop;
    case QAbstractSlider::SliderToMaximum:
        return ScrollBottom;
    case QAbstractSlider::SliderMove:
        return ThumbTrack;
    default:
        return EndScroll;
    }
}

} // namespace

void CGopherFrame::OnVerticalAction(int action) {
    if (settingBar_)
        return;
    // Qt has already moved the slider position when the action arrives but not yet the value, so
    // the position is read. The bar is set once more below because ScrollPixels leaves it alone
    // when the top line did not move.
    ScrollVertical(ScrollCodeOf(action), vBar_->sliderPosition());
    SetBarPosition(vBar_, State().TopLine());
}

void CGopherFrame::OnHorizontalAction(int action) {
    if (settingBar_)
        return;
    int code = ScrollCodeOf(action);
    // A move without a held thumb (the wheel) is final at once.
    if (code == ThumbTrack && !hBar_->isSliderDown())
        code = ThumbPosition;
    ScrollHorizontal(code, hBar_->sliderPosition());
    // During a drag the thumb is not forced back to the column reached. OnHorizontalReleased
    // settles it when the button goes up.
    if (code != ThumbTrack)
        SetBarPosition(hBar_, State().Cursor().LeftColumn());
}

void CGopherFrame::OnHorizontalReleased() {
    if (settingBar_)
        return;
    ScrollHorizontal(ThumbPosition, hBar_->sliderPosition());
    SetBarPosition(hBar_, State().Cursor().LeftColumn());
}

// Returns true when the key was used, so that the caller can try other meanings for the rest. Page
// and end keys move the selection too, while Left and Right only shift the view by a page.
bool CGopherFrame::ScrollKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        JumpSelection(SelectionJump::PageUp);
        return true;
    case Qt::Key_PageDown:
        JumpSelection(SelectionJump::PageDown);
        return true;
    case Qt::Key_Home:
        JumpSelection(SelectionJump::First);
        return true;
    case Qt::Key_End:
        JumpSelection(SelectionJump::Last);
        return true;
    case Qt::Key_Left:
        ScrollHorizontal(PageUp, 0);
        return true;
    case Qt::Key_Right:
        ScrollHorizontal(PageDown, 0);
        return true;
    default:
        return false;
    }
}

// The selection moves with the view; the pixels follow the top line.
void CGopherFrame::JumpSelection(SelectionJump jump) {
    // Marked twice: first the old selection at its old place, then, after the move and the scroll,
    // the new one. Leaving out either would keep a stale highlight or miss the new one.
    InvalidateSelectedLine();
    const int top = State().TopLine();
    State().JumpSelection(jump);
    ScrollPixels(State().TopLine() - top);
    InvalidateSelectedLine();
}

// --- mouse ---

void CGopherFrame::ClickAt(int x, int y) {
    if (closed_)
        return;
    BusyScope busy(State());
    InvalidateSelectedLine();
    const MenuHit hit = HitTest(x, y, metrics_, TextX(), State().TopLine());
    const int line = hit.line;
    // A click on the selected line clears the selection, as does one on a text line or below the
    // menu. The count is tested before IsSelectable, which is thus not asked about a line past the
    // end.
    if (line == State().SelectedLine() || line >= LineCount() || !State().IsSelectable(line)) {
        State().Select(-1); // text lines are never selected
    } else if (hit.zone == HitZone::Text) {
        State().Select(line);
        InvalidateLine(line);
    } else if (hit.zone == HitZone::Icon) {
        PopupAttributeMenu(line);
    } else if (hit.zone == HitZone::Marker) {
        PopupMarkerMenu(line);
    }
    // A pop-up or a fetch started above may have run events that closed the window, so the flag is
    // read again.
    if (!closed_)
        UpdateCommandStates();
}

void CGopherFrame::DoubleClickAt(int x, int y) {
    if (closed_)
        return;
    BusyScope busy(State());
    const int line = HitTest(x, y, metrics_, TextX(), State().TopLine()).line;
    if (line < LineCount() && !State().IsSelectable(line))
        return; // a text line opens nothing
    // The first press of a double click on a selected line clears the selection. Clicking once
    // more brings it back, so that the command below has an item to fetch.
    if (State().SelectedLine() == -1)
        ClickAt(x, y);
    OnCommand(CommandId::FetchItem);
}

void CGopherFrame::PopupAttributeMenu(int line) {
    BusyScope busy(State());
    CGopherItem* item = LineItem(line);
    // A menu still arriving offers no pop-ups: its items may yet go away.
    if (!item || State().Previewing() || !item->GetIconPressed()) {
        Beep();
        return;
    }
    const MenuMetrics& m = metrics_;
    item->flags |= IconPressed;
    // The middle of the type image in screen coordinates. With textLeft 45, no sideways scroll and
    // images 21 wide, x is 45 - 21 + 10 = 34 within the area.
    const QPoint anchor =
        client_->mapToGlobal(QPoint(TextX() - m.cellWidth + m.cellWidth / 2,
                                    m.cellHeight / 2 + (line - State().TopLine()) * m.lineHeight));
    State().SetAttributePopupLine(line);
    RepaintLine(line);
    const int command = item->ShowAttributeMenu(anchor.x(), anchor.y());
    item->flags &= static_cast<uint16_t>(~IconPressed);
    if (closed_)
        return;
    RepaintLine(line);
    // Posted rather than called, so the command runs from the event loop after this click and its
    // BusyScope have ended. A result of 0 or less posts nothing.
    if (command > 0)
        PostCommand(static_cast<CommandId>(command));
}

void CGopherFrame::PopupMarkerMenu(int line) {
    BusyScope busy(State());
    CGopherItem* item = LineItem(line);
    // A menu still arriving offers no pop-ups: its items may yet go away.
    if (!item || State().Previewing() || (!item->Has(HasAsk) && !item->GetMarkerPressed())) {
        Beep();
        return;
    }
    if (item->Has(HasAsk)) {
        // The ASK marker opens the item as Fetch Item does: its form first.
        State().Select(line);
        InvalidateLine(line);
        OnCommand(CommandId::FetchItem);
        return;
    }
    const MenuMetrics& m = metrics_;
    item->flags |= MarkerPressed;
    // The marker stands one image width and one pixel left of the type image, so with the same
    // measures x is 45 - 42 - 1 + 10 = 12.
    const QPoint anchor =
        client_->mapToGlobal(QPoint(TextX() - 2 * m.cellWidth - 1 + m.cellWidth / 2,
                                    m.cellHeight / 2 + (line - State().TopLine()) * m.lineHeight));
    State().SetMarkerPopupLine(line);
    RepaintLine(line);
    const int command = item->ShowMarkerMenu(anchor.x(), anchor.y());
    item->flags &= static_cast<uint16_t>(~MarkerPressed);
    if (closed_)
        return;
    RepaintLine(line);
    if (command > 0)
        PostCommand(static_cast<CommandId>(command));
}

// --- keyboard selection ---

void CGopherFrame::SelectPreviousLine() {
    MoveSelection(false);
}

void CGopherFrame::SelectNextLine() {
    MoveSelection(true);
}

void CGopherFrame::MoveSelection(bool down) {
    InvalidateSelectedLine();
    const int top = State().TopLine();
    if (down)
        State().SelectNextLine();
    else
        State().SelectPreviousLine();
    ScrollPixels(State().TopLine() - top);
    InvalidateSelectedLine();
}

} // namespace corvane
