// Where a text view stands: lines that word wrap lays out over several
// rows are scrolled row by row, while the scroll bar counts lines (as
// Qt's own plain-text editor does), so that no line beyond the screen is
// ever laid out.
#pragma once

#include <cstdint>
#include <functional>

namespace corvane {

// A row of the view: a line and the row within it.
struct TextRow {
    int64_t line = 0;
    int row = 0;
    bool operator==(const TextRow&) const = default;
};

// How many rows a line takes (1 without wrap).
using RowsOfLine = std::function<int(int64_t line)>;

// `count` rows on from `from` (back for a negative count), kept within the
// `lines` lines.
TextRow MoveRows(TextRow from, int64_t count, int64_t lines, const RowsOfLine& rowsOf);
// The top row that shows the last row at the bottom of `visibleRows`: the
// furthest a view of `lines` lines scrolls.
TextRow LastTopRow(int64_t lines, int visibleRows, const RowsOfLine& rowsOf);
// The top row that keeps `row` in view: `top` itself when it is, else the
// nearest top that shows it.
TextRow TopShowing(TextRow top, TextRow row, int visibleRows, const RowsOfLine& rowsOf);

// A scroll bar takes an int: a view of more lines than this counts them in
// steps of several lines.
constexpr int64_t kMostScrollSteps = int64_t(1) << 30;
int ScrollValueOfLine(int64_t line, int64_t lines);
int64_t LineOfScrollValue(int value, int64_t lines);

} // namespace corvane
