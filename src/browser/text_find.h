// Finding a text in the document's bytes, whatever its case, without
// decoding the document.
#pragma once

#include "browser/text_lines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The lower-case form of a letter of the Latin, Greek and Cyrillic
// alphabets (any other character as it is): what case-blind finding
// compares.
char32_t FoldCase(char32_t code);

struct TextMatch {
    size_t start = 0;
    size_t end = 0;
};

// The first match of `wanted` (whatever the case of either) that starts at
// or after `from`, or, `backwards`, the last that starts before it.
std::optional<TextMatch> FindText(std::string_view bytes, TextEncoding encoding,
                                  std::u32string_view wanted, size_t from, bool backwards);

// The next match after the selection [selectionStart, selectionEnd), or,
// `backwards`, the one before it; round from the other end of the text
// when there is none that way.
std::optional<TextMatch> FindAround(std::string_view bytes, TextEncoding encoding,
                                    std::u32string_view wanted, size_t selectionStart,
                                    size_t selectionEnd, bool backwards);

} // namespace corvane
