/*
 * Shows a byte buffer as scrollable, selectable text and lays out just the lines that painting,
 * row counting or caret work asks for. SetText indexes a first part of the bytes, and a
 * zero-interval timer then runs LoadMore until the line index is complete, so the view has to work
 * on a partly read text. The position on screen is top_ (a line and a row within it) plus left_ in
 * pixels, while the selection is held in byte offsets. LayoutOf ties the two together and caches
 * its results, which must be dropped whenever the text, encoding, font, wrap mode or wrapping
 * width changes.
 */
#include "ui/text_view.h"

#include "browser/text_find.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Space around the text, as in Qt's plain-text editor.
constexpr int kMargin = 4;
constexpr qreal kTabStop = 80;
// An unwrapped line is laid out this wide: more than its longest can take.
constexpr qreal kUnwrappedWidth = 4e6;
// Read at once, so that the first screen shows with the window.
constexpr size_t kFirstPart = 256 * 1024;
// Read per step while the event loop runs, and how long one turn may read.
constexpr size_t kLoadStep = 512 * 1024;
// Tested between steps, so a turn reads at least one step and may overrun by the length of its
// last one.
constexpr qint64 kLoadTurnMs = 8;
// Lines laid out and kept for drawing again; the screen holds far fewer.
constexpr size_t kLayoutsKept = 512;
// One row per tick, so at most 20 rows a second.
constexpr int kDragScrollMs = 50;
// Qt gives wheel angles in eighths of a degree; a usual notch is 15 degrees, hence 120.
constexpr int kWheelNotch = 120;

// Rows count only within the same line: {3, 9} comes before {4, 0}.
bool Before(TextRow a, TextRow b) {
    return a.line < b.line || (a.line == b.line && a.row < b.row);
}

} // namespace

// One line, decoded and laid out. Both members hold the same number of UTF-16 units, so a cursor
// position in layout is also an index into decoded.byteOf; any change to the text on its way into
// the layout must keep that one-to-one match.
struct TextView::LineLayout {
    DecodedLine decoded;
    QTextLayout layout;
    int rows = 1;
};

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    rowHeight_ = std::max(1, fontMetrics().lineSpacing());
    loader_ = new QTimer(this);
    loader_->setInterval(0);
    connect(loader_, &QTimer::timeout, this, &TextView::LoadMore);
    dragScroll_ = new QTimer(this);
    dragScroll_->setInterval(kDragScrollMs);
    // Runs while a drag is held above or below the viewport. The view scrolls one row first and
    // DragTo follows, so that the caret lands on the row just brought in.
    connect(dragScroll_, &QTimer::timeout, this, [this] {
        const int step = dragPoint_.y() < 0 ? -1 : dragPoint_.y() >= viewport()->height() ? 1 : 0;
        if (step != 0 && lines_)
            SetTop(MoveRows(top_, step, lines_->LineCount(), RowCounter()));
        DragTo(dragPoint_);
    });
    // An empty index stands in until SetText, because the paint, scroll and key handlers use
    // lines_ without a null check.
    lines_ = std::make_unique<TextLines>(std::string_view());
    lines_->IndexMore(0);
}

TextView::~TextView() = default;

// The first part is indexed before the encoding is read, since the index determines it. Cached
// layouts are keyed by line number alone and would otherwise show the old text. A loader still
// running for an earlier text needs no stop here: LoadMore stops it once it finds the index
// complete.
void TextView::SetText(std::string_view bytes) {
    bytes_ = bytes;
    lines_ = std::make_unique<TextLines>(bytes);
    lines_->IndexMore(kFirstPart);
    encoding_ = lines_->Encoding();
    selection_ = {};
    top_ = {};
    left_ = 0;
    widest_ = 0;
    followEnd_ = false;
    ForgetLayouts();
    UpdateScrollBars();
    viewport()->update();
    if (!lines_->Complete())
        loader_->start();
}

void TextView::LoadMore() {
    const int64_t before = lines_->LineCount();
    const bool screenOpen = LastLineShown() + 1 >= before;
    QElapsedTimer turn;
    turn.start();
    // The read comes first in the condition, so each turn makes progress even if a single step
    // takes longer than the time allowed.
    while (!lines_->IndexMore(kLoadStep) && turn.elapsed() < kLoadTurnMs) {
    }
    // Later bytes can change the verdict on the encoding, and then the lines already laid out were
    // decoded the wrong way.
    if (lines_->Encoding() != encoding_) {
        encoding_ = lines_->Encoding();
        ForgetLayouts();
        viewport()->update();
    } else if (screenOpen) {
        viewport()->update();
    }
    UpdateScrollBars();
    if (followEnd_)
        ShowEnd();
    if (lines_->Complete()) {
        loader_->stop();
        // With the whole text indexed, the caret's offset at the end has a line, so the caret
        // itself can be shown and following ends.
        if (followEnd_) {
            followEnd_ = false;
            ShowCaret();
        }
    }
}

void TextView::ForgetLayouts() {
    layouts_.clear();
}

// Fills the cache although it is const. The returned reference lasts only until the cache is next
// cleared, which a call for another line can do, so fetch it anew for each line and don't hold it
// across such calls.
TextView::LineLayout& TextView::LayoutOf(int64_t line) const {
    if (auto found = layouts_.find(line); found != layouts_.end())
        return *found->second;
    // The whole cache goes at once; lines still on screen are laid out again when next asked for.
    if (layouts_.size() >= kLayoutsKept)
        layouts_.clear();
    auto made = std::make_unique<LineLayout>();
    const size_t start = lines_->LineStart(line);
    const size_t end = lines_->LineEnd(line);
    const size_t skip = line == 0 && lines_->HasByteOrderMark() ? 3 : 0;
    made->decoded = DecodeLine(bytes_.substr(start, end - start), encoding_, skip);
    QString text(reinterpret_cast<const QChar*>(made->decoded.text.data()),
                 qsizetype(made->decoded.text.size()));
    // Characters that would break the line where the text has no break.
    for (QChar& c : text)
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    QTextLayout& layout = made->layout;
    layout.setText(text);
    layout.setFont(font());
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    // At least one pixel, so that a viewport narrower than its margins still gives a usable width.
    // A viewport 300 wide leaves 292 for the text.
    const qreal width = wrap_ ? std::max(1, viewport()->width() - 2 * kMargin) : kUnwrappedWidth;
    int rows = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        // Rows are spaced by rowHeight_ and not by their own height, so that the division in
        // OffsetAt finds the same rows that are drawn, even where a fallback font is taller.
        row.setPosition(QPointF(0, qreal(rows) * rowHeight_));
        ++rows;
    }
    layout.endLayout();
    made->rows = std::max(1, rows);
    // Grows as wider lines are met; SetText and a font change set it back to 0. UpdateScrollBars
    // uses it for the sideways range.
    if (!wrap_ && layout.lineCount() > 0)
        widest_ = std::max(widest_, layout.lineAt(0).naturalTextWidth());
    return *layouts_.emplace(line, std::move(made)).first->second;
}

// Unwrapped lines have one row by definition, so counting over a long distance needs no layout.
// With wrapping, each line asked about is laid out.
int TextView::RowsOf(int64_t line) const {
    return wrap_ ? LayoutOf(line).rows : 1;
}

RowsOfLine TextView::RowCounter() const {
    return [this](int64_t line) { return RowsOf(line); };
}

// Whole rows only, and at least one: a viewport 415 high with rows of 20 gives 407 / 20 = 20.
int TextView::VisibleRows() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight_);
}

// Gives -1 when there are no lines.
int64_t TextView::LastLineShown() const {
    if (!lines_ || lines_->LineCount() == 0)
        return -1;
    return MoveRows(top_, VisibleRows() - 1, lines_->LineCount(), RowCounter()).line;
}

// The text as laid out, with its separator characters already replaced; a null string for a line
// outside those indexed.
QString TextView::LineText(int64_t line) const {
    if (!lines_ || line < 0 || line >= lines_->LineCount())
        return QString();
    return LayoutOf(line).layout.text();
}

// Setting a range or value makes Qt call scrollContentsBy. syncing_ makes that call return at
// once; otherwise it would take the change for the user's scrolling, end followEnd_ and possibly
// move top_.
void TextView::UpdateScrollBars() {
    syncing_ = true;
    const int64_t count = lines_->LineCount();
    const TextRow last = LastTop();
    QScrollBar* vertical = verticalScrollBar();
    // The vertical bar knows lines, not rows: top_.row has no place in its value.
    vertical->setRange(0, ScrollValueOfLine(last.line, count));
    vertical->setPageStep(VisibleRows());
    vertical->setSingleStep(1);
    vertical->setValue(ScrollValueOfLine(top_.line, count));
    QScrollBar* sideways = horizontalScrollBar();
    if (wrap_) {
        sideways->setRange(0, 0);
        left_ = 0;
    } else {
        // Stands in for lines not laid out yet, so the range is useful before the longest line has
        // been seen. With LongestLine() 100 and an M of 10 pixels the content is 1000 + 8, and a
        // viewport of 600 gives a maximum of 408.
        const qreal estimate =
            qreal(lines_->LongestLine()) * fontMetrics().horizontalAdvance(QLatin1Char('M'));
        const qreal content = std::max(widest_, estimate) + 2 * kMargin;
        const int room = viewport()->width();
        sideways->setRange(0, std::max(0, int(std::ceil(content)) - room));
        sideways->setPageStep(room);
        sideways->setSingleStep(std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))));
        sideways->setValue(left_);
        // Read back because the bar limits the value to its range.
        left_ = sideways->value();
    }
    syncing_ = false;
}

// The furthest down that the top of the view may go; SetTop holds to it.
TextRow TextView::LastTop() const {
    const int64_t count = lines_->LineCount();
    // Wrapped lines still being read would each be laid out in every step:
    // until the end is known the last line may be scrolled to the top.
    if (wrap_ && !lines_->Complete())
        return {std::max<int64_t>(0, count - 1), 0};
    return LastTopRow(count, VisibleRows(), RowCounter());
}

// Repaints only if the top really moves, so a caller that has changed anything else must ask for
// its own update. It leaves followEnd_ alone, which lets LoadMore keep calling it through ShowEnd.
void TextView::SetTop(TextRow top) {
    const int64_t count = lines_->LineCount();
    const TextRow last = LastTop();
    top = MoveRows(top, 0, count, RowCounter());
    if (Before(last, top))
        top = last;
    if (top == top_)
        return;
    top_ = top;
    UpdateScrollBars();
    viewport()->update();
}

// The deltas are ignored, as the bars already hold the new values. Scrolling by the user ends the
// following of the end.
void TextView::scrollContentsBy(int, int) {
    if (syncing_)
        return;
    followEnd_ = false;
    const int64_t count = lines_->LineCount();
    QScrollBar* vertical = verticalScrollBar();
    // A sideways scroll leaves the vertical value equal to that of top_.line, and top_ must then
    // stay as it is: {7, 3} would otherwise jump back to {7, 0}. At the maximum LastTop is used,
    // because a line number alone could not reach the later rows of a long wrapped line.
    if (vertical->value() != ScrollValueOfLine(top_.line, count)) {
        if (vertical->value() >= vertical->maximum())
            top_ = LastTop();
        else
            top_ = {LineOfScrollValue(vertical->value(), count), 0};
    }
    left_ = horizontalScrollBar()->value();
    viewport()->update();
}

void TextView::SetWordWrap(bool on) {
    if (on == wrap_)
        return;
    wrap_ = on;
    // Row numbers belong to the old wrapping. The layouts must also go before UpdateScrollBars,
    // which counts rows through them.
    top_.row = 0;
    ForgetLayouts();
    UpdateScrollBars();
    SetTop(top_);
    viewport()->update();
}

void TextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int64_t count = lines_->LineCount();
    if (count == 0)
        return;
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));
    const size_t from = selection_.Start();
    const size_t to = selection_.End();
    // After Ctrl+End or Select All during loading the caret may lie beyond the indexed bytes,
    // where no line is known for it. The -1 below matches no line, so no caret is drawn.
    const bool caretKnown = lines_->Complete() || selection_.caret < lines_->IndexedBytes();
    const int64_t caretLine = caretKnown && hasFocus() ? lines_->LineOf(selection_.caret) : -1;
    const qreal widthOfBreak = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int widestBefore = int(widest_);
    QRectF clip = event->rect();
    // The rows of the top line above the top row stay out of the margin.
    if (top_.row > 0) {
        clip = clip.intersected(QRectF(0, kMargin, viewport()->width(), viewport()->height()));
        painter.setClipRect(clip);
    }

    // Starts above the viewport when the top line is partly scrolled off: with top_.row 2 and rows
    // of 20, y is 4 - 40 = -36, which puts row 2 at 4.
    qreal y = kMargin - qreal(top_.row) * rowHeight_;
    for (int64_t line = top_.line; line < count && y < viewport()->height(); ++line) {
        const LineLayout& shown = LayoutOf(line);
        const size_t start = lines_->LineStart(line);
        const size_t end = lines_->LineEnd(line);
        const QPointF origin(kMargin - left_, y);
        QList<QTextLayout::FormatRange> ranges;
        // Cuts the selection to this line and turns bytes into units. For a line at bytes 100 to
        // 110 and a selection from 95 to 104, the bytes within the line are 0 to 4.
        if (to > from && from < end && to > start) {
            const size_t a = UnitOfByte(shown.decoded, std::max(from, start) - start);
            const size_t b = UnitOfByte(shown.decoded, std::min(to, end) - start);
            if (b > a)
                ranges.append({int(a), int(b - a), selected});
        }
        shown.layout.draw(&painter, origin, ranges, clip);
        // A selected line break shows as a space's width after the text.
        if (line + 1 < count && from <= end && to > end && lines_->NextLineStart(line) > end) {
            const QTextLine last = shown.layout.lineAt(shown.layout.lineCount() - 1);
            painter.fillRect(QRectF(origin.x() + last.x() + last.naturalTextWidth(),
                                    origin.y() + last.y(), widthOfBreak, rowHeight_),
                             colours.brush(QPalette::Highlight));
        }
        if (line == caretLine) {
            const size_t unit = UnitOfByte(shown.decoded, selection_.caret - start);
            shown.layout.drawCursor(&painter, origin, int(unit), 1);
        }
        y += qreal(shown.rows) * rowHeight_;
    }
    // Laying out lines above may have found a wider one. The scroll bars are changed from the
    // event loop, not in the middle of painting, and the timer's context object drops the call if
    // the view is gone by then.
    if (int(widest_) > widestBefore)
        QTimer::singleShot(0, this, [this] { UpdateScrollBars(); });
}

void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only wrapped layouts depend on the width. The SetTop below is needed in both modes, since a
    // taller view lowers the last line number allowed at the top.
    if (wrap_)
        ForgetLayouts();
    UpdateScrollBars();
    SetTop(top_);
}

// The x handed back is measured from the start of the text, without the margin or left_.
// OffsetInRow expects the same measure.
TextRow TextView::RowOfOffset(size_t offset, qreal* x) const {
    const int64_t line = lines_->LineOf(offset);
    const LineLayout& shown = LayoutOf(line);
    const size_t start = lines_->LineStart(line);
    // Taking the smaller value keeps an offset before the line's start from wrapping round to a
    // huge unsigned number; it gives offset - offset = 0.
    const int unit = int(UnitOfByte(shown.decoded, offset - std::min(offset, start)));
    const QTextLine row = shown.layout.lineForTextPosition(unit);
    if (x)
        *x = row.isValid() ? row.cursorToX(unit) : 0;
    return {line, row.isValid() ? row.lineNumber() : 0};
}

size_t TextView::OffsetInRow(TextRow row, qreal x) const {
    const LineLayout& shown = LayoutOf(row.line);
    const QTextLine drawn = shown.layout.lineAt(std::min(row.row, shown.layout.lineCount() - 1));
    const int unit = drawn.isValid() ? drawn.xToCursor(x) : 0;
    // The end of the text is a valid caret place, so the index may equal text.size() and byteOf
    // needs an entry for it.
    const auto index = std::clamp<size_t>(size_t(std::max(0, unit)), 0, shown.decoded.text.size());
    return lines_->LineStart(row.line) + shown.decoded.byteOf[index];
}

size_t TextView::OffsetAt(QPoint point) const {
    const int64_t count = lines_->LineCount();
    if (count == 0)
        return 0;
    // Rounds down, not towards zero: with rows of 20, y = 0 gives -0.2 and so row -1, the one
    // above the top.
    const int rows = int(std::floor(qreal(point.y() - kMargin) / rowHeight_));
    const TextRow row = MoveRows(top_, rows, count, RowCounter());
    return OffsetInRow(row, qreal(point.x() - kMargin + left_));
}

void TextView::ShowCaret() {
    // RowOfOffset needs the caret's line, so the index is first read that far, at once and not in
    // timed turns.
    if (!lines_->Complete())
        lines_->IndexUpTo(selection_.caret);
    qreal x = 0;
    const TextRow row = RowOfOffset(selection_.caret, &x);
    UpdateScrollBars();
    SetTop(TopShowing(top_, row, VisibleRows(), RowCounter()));
    if (!wrap_) {
        // Scrolls sideways only when the caret is out of view, and then leaves room around it.
        // With room 400 and left_ 0, a caret at x 1000 sets left_ to 700, three quarters across;
        // going left it lands a quarter across.
        const int room = std::max(1, viewport()->width() - 2 * kMargin);
        if (x < left_)
            left_ = std::max(0, int(x) - room / 4);
        else if (x > left_ + room)
            left_ = int(x) - room * 3 / 4;
        UpdateScrollBars();
    }
    viewport()->update();
}

void TextView::ShowEnd() {
    SetTop(LastTop());
}

// With extend the anchor stays and the selection stretches from it. caretX_ is left to the caller,
// as vertical moves keep it and others reset it.
void TextView::MoveCaret(size_t caret, bool extend) {
    selection_.caret = caret;
    if (!extend)
        selection_.anchor = caret;
    followEnd_ = false;
    ShowCaret();
}

// Offsets past the end are cut to the size. The second one becomes the caret, so that is the end
// scrolled into view.
void TextView::Select(size_t anchor, size_t caret) {
    anchor = std::min(anchor, bytes_.size());
    caret = std::min(caret, bytes_.size());
    lines_->IndexUpTo(std::max(anchor, caret));
    selection_ = {anchor, caret};
    caretX_.reset();
    followEnd_ = false;
    ShowCaret();
}

// Doesn't index or scroll, so it returns at once on a text still being read and the view stays
// where it is.
void TextView::SelectAll() {
    selection_ = {0, bytes_.size()};
    viewport()->update();
}

QString TextView::SelectedText() const {
    size_t from = selection_.Start();
    const size_t to = selection_.End();
    // Leaves out the byte order mark without passing the end: a selection of bytes 0 to 2 gives
    // from = 2 and so an empty text.
    if (lines_->HasByteOrderMark())
        from = std::max<size_t>(from, std::min<size_t>(3, to));
    if (to - from > kLargestCopy)
        return QString();
    // One unit per byte is room enough, as neither UTF-8 nor Latin-1 gives more units than bytes;
    // four UTF-8 bytes make two. The text is cut to the units written afterwards.
    QString text(qsizetype(to - from), Qt::Uninitialized);
    const size_t units = DecodeRange(bytes_.substr(from, to - from), encoding_,
                                     reinterpret_cast<char16_t*>(text.data()));
    text.resize(qsizetype(units));
    return text;
}

// An empty selection counts as success and leaves the clipboard as it was; false means that the
// selection was too large.
bool TextView::Copy() {
    if (selection_.Empty())
        return true;
    if (selection_.End() - selection_.Start() > kLargestCopy) {
        emit CopyRefused();
        return false;
    }
    QGuiApplication::clipboard()->setText(SelectedText());
    return true;
}

void TextView::SetPrimarySelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // For platforms with a separate mouse selection, such as X11. A selection that is too large is
    // passed over without the CopyRefused signal.
    if (clipboard->supportsSelection() && !selection_.Empty() &&
        selection_.End() - selection_.Start() <= kLargestCopy)
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

// Decodes the bytes themselves and not the index, so it gives the whole text even during loading.
// Unlike SelectedText it has no size limit.
QString TextView::toPlainText() const {
    const size_t from = lines_->HasByteOrderMark() ? 3 : 0;
    QString text(qsizetype(bytes_.size() - from), Qt::Uninitialized);
    const size_t units =
        DecodeRange(bytes_.substr(from), encoding_, reinterpret_cast<char16_t*>(text.data()));
    text.resize(qsizetype(units));
    return text;
}

// Searches the bytes around the current selection and selects the match, so that a repeated call
// goes on from there. Without a match the selection stays.
bool TextView::Find(const QString& wanted, bool backwards) {
    const std::u32string code = wanted.toStdU32String();
    std::optional<TextMatch> found;
    for (int tries = 0; tries < 2; ++tries) {
        const TextEncoding encoding = lines_->Encoding();
        found = FindAround(bytes_, encoding, code, selection_.Start(), selection_.End(), backwards);
        if (!found)
            break;
        // The encoding is known up to what has been read: read up to the
        // match, and look again should the text turn out to be Latin-1.
        lines_->IndexUpTo(found->end);
        if (lines_->Encoding() == encoding)
            break;
        encoding_ = lines_->Encoding();
        ForgetLayouts();
    }
    if (!found)
        return false;
    Select(found->start, found->end);
    return true;
}

void TextView::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int64_t count = lines_->LineCount();
    auto vertically = [&](int64_t rows) {
        qreal x = 0;
        const TextRow from = RowOfOffset(selection_.caret, &x);
        if (caretX_)
            x = *caretX_;
        const TextRow to = MoveRows(from, rows, count, RowCounter());
        size_t offset = OffsetInRow(to, x);
        // No row in that direction: Up goes to the start of the text and Down to its end. During
        // loading Down stays put, since more rows may follow.
        if (to == from)
            offset = rows < 0 ? 0 : (lines_->Complete() ? bytes_.size() : selection_.caret);
        MoveCaret(offset, extend);
        caretX_ = x;
    };
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCaret(CharacterBefore(*lines_, selection_.caret), extend);
        caretX_.reset();
        break;
    case Qt::Key_Right:
        MoveCaret(CharacterAfter(*lines_, selection_.caret), extend);
        caretX_.reset();
        break;
    case Qt::Key_Up:
        vertically(-1);
        break;
    case Qt::Key_Down:
        vertically(1);
        break;
    case Qt::Key_PageUp:
        // The view scrolls by as many rows as the caret then moves, so the caret keeps its height
        // on screen unless an end of the text is met.
        SetTop(MoveRows(top_, -VisibleRows(), count, RowCounter()));
        vertically(-VisibleRows());
        break;
    case Qt::Key_PageDown:
        SetTop(MoveRows(top_, VisibleRows(), count, RowCounter()));
        vertically(VisibleRows());
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        caretX_.reset();
        if (control && home) {
            MoveCaret(0, extend);
        } else if (control) {
            // Doesn't go through MoveCaret, because ShowCaret would index all the rest in one go.
            // During loading the view shows the end known so far and LoadMore carries it along.
            selection_.caret = bytes_.size();
            if (!extend)
                selection_.anchor = selection_.caret;
            if (lines_->Complete()) {
                ShowCaret();
            } else {
                followEnd_ = true;
                ShowEnd();
            }
            viewport()->update();
        } else {
            const TextRow row = RowOfOffset(selection_.caret);
            const LineLayout& shown = LayoutOf(row.line);
            const QTextLine drawn = shown.layout.lineAt(row.row);
            int unit = drawn.textStart();
            if (!home) {
                // For a row starting at 0 with 12 units, the last a space, this gives 12 and then
                // 11. Position 12 already belongs to the next row, where the caret would otherwise
                // appear.
                unit += drawn.textLength();
                // A wrapped row ends before the space it was wrapped at.
                if (row.row + 1 < shown.layout.lineCount() && unit > drawn.textStart())
                    --unit;
            }
            MoveCaret(lines_->LineStart(row.line) + shown.decoded.byteOf[size_t(unit)], extend);
        }
        break;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    MoveCaret(OffsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    caretX_.reset();
    dragging_ = true;
}

// Moves only the caret; the anchor is where the press put it. The point is held inside the
// viewport, so that scrolling is left to the timer's steady pace.
void TextView::DragTo(QPoint point) {
    const QPoint inside(std::clamp(point.x(), 0, viewport()->width() - 1),
                        std::clamp(point.y(), 0, viewport()->height() - 1));
    selection_.caret = OffsetAt(inside);
    viewport()->update();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for the timer, as no move events come while the mouse rests outside the viewport.
    dragPoint_ = event->position().toPoint();
    DragTo(dragPoint_);
    const bool outside = dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height();
    // A running timer is not started again: that would put off its tick with every mouse move.
    if (outside && !dragScroll_->isActive())
        dragScroll_->start();
    else if (!outside)
        dragScroll_->stop();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        dragScroll_->stop();
        SetPrimarySelection();
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of a second press, so dragging_ stays false and small movements
    // before the release don't disturb the selected word.
    const auto [first, last] = WordAround(*lines_, OffsetAt(event->position().toPoint()));
    Select(first, last);
    SetPrimarySelection();
}

void TextView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) {
        followEnd_ = false;
        // Multiplied before dividing so that part of a notch counts: half a notch at 3 lines gives
        // -180 / 120 = -1, one row up, where dividing first would give 0.
        const int64_t rows = -int64_t(delta.y()) * QApplication::wheelScrollLines() / kWheelNotch;
        SetTop(MoveRows(top_, rows, lines_->LineCount(), RowCounter()));
    }
    if (delta.x() != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    event->accept();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), QKeySequence::Copy, this, [this] { Copy(); });
    copy->setEnabled(!selection_.Empty());
    menu.addAction(tr("Select &All"), QKeySequence::SelectAll, this, &TextView::SelectAll);
    menu.exec(event->globalPos());
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The row height comes first, because both the layouts and VisibleRows are built on it.
        // The widest line was measured in the old font.
        rowHeight_ = std::max(1, fontMetrics().lineSpacing());
        widest_ = 0;
        ForgetLayouts();
        UpdateScrollBars();
        SetTop(top_);
        viewport()->update();
    }
}

void TextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace corvane
