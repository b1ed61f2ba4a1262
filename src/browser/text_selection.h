// A selection in a text document as byte offsets, and the steps the caret
// takes over characters, words and line breaks.
#pragma once

#include "browser/text_lines.h"

#include <cstddef>
#include <utility>

namespace corvane {

struct TextSelection {
    size_t anchor = 0; // where the selection was started
    size_t caret = 0;  // where it ends, and the caret is
    size_t Start() const { return anchor < caret ? anchor : caret; }
    size_t End() const { return anchor < caret ? caret : anchor; }
    bool Empty() const { return anchor == caret; }
};

// One character on from `offset`: within its line, else over the line
// break to the next line's start; `offset` itself at the end of the text.
size_t CharacterAfter(const TextLines& lines, size_t offset);
// One character back: within its line, else to the end of the previous
// line's text; 0 at the start.
size_t CharacterBefore(const TextLines& lines, size_t offset);
// The word at `offset` within its line (letters, digits, '_' and every
// character beyond ASCII), as [first, second); an empty range at `offset`
// when it is at no word.
std::pair<size_t, size_t> WordAround(const TextLines& lines, size_t offset);

} // namespace corvane
