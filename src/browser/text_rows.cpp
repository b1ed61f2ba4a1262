#include "browser/text_rows.h"

#include <algorithm>

namespace corvane {

TextRow MoveRows(TextRow from, int64_t count, int64_t lines, const RowsOfLine& rowsOf) {
    if (lines <= 0)
        return {};
    TextRow at{std::clamp<int64_t>(from.line, 0, lines - 1), std::max(0, from.row)};
    at.row = std::min(at.row, rowsOf(at.line) - 1);
    while (count > 0) {
        const int rows = rowsOf(at.line);
        if (at.row + count < rows) {
            at.row += int(count);
            break;
        }
        if (at.line + 1 >= lines) {
            at.row = rows - 1;
            break;
        }
        count -= rows - at.row;
        ++at.line;
        at.row = 0;
    }
    while (count < 0) {
        if (at.row + count >= 0) {
            at.row += int(count);
            break;
        }
        if (at.line == 0) {
            at.row = 0;
            break;
        }
        count += at.row + 1;
        --at.line;
        at.row = rowsOf(at.line) - 1;
    }
    return at;
}

TextRow LastTopRow(int64_t lines, int visibleRows, const RowsOfLine& rowsOf) {
    if (lines <= 0)
        return {};
    const TextRow last{lines - 1, rowsOf(lines - 1) - 1};
    return MoveRows(last, -int64_t(std::max(1, visibleRows) - 1), lines, rowsOf);
}

TextRow TopShowing(TextRow top, TextRow row, int visibleRows, const RowsOfLine& rowsOf) {
    const auto before = [](TextRow a, TextRow b) {
        return a.line < b.line || (a.line == b.line && a.row < b.row);
    };
    if (before(row, top))
        return row;
    const int64_t lines = row.line + 1;
    const TextRow lowestTop = MoveRows(row, -int64_t(std::max(1, visibleRows) - 1), lines, rowsOf);
    return before(top, lowestTop) ? lowestTop : top;
}

int ScrollValueOfLine(int64_t line, int64_t lines) {
    if (lines <= kMostScrollSteps)
        return int(line);
    return int(line * kMostScrollSteps / lines);
}

int64_t LineOfScrollValue(int value, int64_t lines) {
    if (lines <= kMostScrollSteps)
        return value;
    return int64_t(value) * lines / kMostScrollSteps;
}

} // namespace corvane
