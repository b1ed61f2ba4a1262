// The text area of the built-in text window: draws the lines of a
// document's bytes (a mapped file) that are in view, laid out as they are
// drawn, and keeps the caret and the selection as byte offsets, so that a
// text of any size opens at once and costs little beyond its bytes.
#pragma once

#include "browser/text_decode.h"
#include "browser/text_lines.h"
#include "browser/text_rows.h"
#include "browser/text_selection.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

class QTextLayout;
class QTimer;

namespace corvane {

class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The most bytes a copy puts on the clipboard.
    static constexpr size_t kLargestCopy = size_t(256) << 20;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // Shows `bytes`, which must outlive the view. The first lines are read
    // at once, the rest while the event loop runs.
    void SetText(std::string_view bytes);
    // True once every line is known.
    bool Loaded() const { return lines_ && lines_->Complete(); }
    const TextLines& Lines() const { return *lines_; }

    void SetWordWrap(bool on);
    bool WordWrap() const { return wrap_; }

    const TextSelection& Selection() const { return selection_; }
    // Selects [anchor, caret) (either way round) and brings the caret into view.
    void Select(size_t anchor, size_t caret);
    void SelectAll();
    // The selection's text, each line break as LF; empty when it is larger
    // than kLargestCopy.
    QString SelectedText() const;
    // Puts the selection on the clipboard; false (and CopyRefused) when it
    // is larger than kLargestCopy.
    bool Copy();
    // The whole text as shown, each line break as LF (named as Qt's text
    // widgets name it).
    QString toPlainText() const;
    // Selects the next match of `wanted` after the selection (before it,
    // `backwards`), case-blind, round from the other end; false when there
    // is none.
    bool Find(const QString& wanted, bool backwards);

    // The text of a line as drawn, and the lines now in view.
    QString LineText(int64_t line) const;
    int64_t FirstLineShown() const { return top_.line; }
    int64_t LastLineShown() const;

signals:
    void CopyRefused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct LineLayout;
    LineLayout& LayoutOf(int64_t line) const;
    int RowsOf(int64_t line) const;
    RowsOfLine RowCounter() const;
    void ForgetLayouts();
    void LoadMore();
    int VisibleRows() const;
    int RowHeight() const { return rowHeight_; }
    void UpdateScrollBars();
    // The furthest the view scrolls: the last row at the bottom.
    TextRow LastTop() const;
    void SetTop(TextRow top);
    // The row of the view a byte offset is drawn on, and its x in the line.
    TextRow RowOfOffset(size_t offset, qreal* x = nullptr) const;
    // The offset nearest a point of the viewport.
    size_t OffsetAt(QPoint point) const;
    size_t OffsetInRow(TextRow row, qreal x) const;
    void MoveCaret(size_t caret, bool extend);
    void ShowCaret();
    void ShowEnd();
    void DragTo(QPoint point);
    void SetPrimarySelection() const;

    std::string_view bytes_;
    std::unique_ptr<TextLines> lines_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool wrap_ = false;
    int rowHeight_ = 1;
    TextRow top_;
    int left_ = 0; // pixels scrolled sideways
    TextSelection selection_;
    // The x the caret keeps while it moves up and down.
    std::optional<qreal> caretX_;
    // Ctrl+End before the last line is known: the view follows the end.
    bool followEnd_ = false;
    bool dragging_ = false;
    bool syncing_ = false;
    mutable qreal widest_ = 0; // the widest line laid out, unwrapped
    QTimer* loader_ = nullptr;
    QTimer* dragScroll_ = nullptr;
    QPoint dragPoint_;
    mutable std::unordered_map<int64_t, std::unique_ptr<LineLayout>> layouts_;
};

} // namespace corvane
