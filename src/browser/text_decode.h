// The document's bytes as characters: one line for drawing, with where each
// character came from, and a range as copied.
#pragma once

#include "browser/text_lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct DecodedLine {
    std::u16string text;
    // For each UTF-16 unit of `text`, the byte of the line where its
    // character starts; then the line's length: text.size() + 1 entries.
    std::vector<uint32_t> byteOf;
};

// Decodes the bytes of one line (a byte that is not valid UTF-8 in a
// UTF-8 text reads as U+FFFD). `skip` leading bytes are left out (a byte
// order mark).
DecodedLine DecodeLine(std::string_view line, TextEncoding encoding, size_t skip = 0);
// The unit of `line` whose character holds byte `offset` of the line (the
// unit after the text for an offset at or past its end).
size_t UnitOfByte(const DecodedLine& line, size_t offset);

// Writes `bytes` decoded, every line break (CR LF, LF or CR) as one LF, to
// `out`, which has room for bytes.size() units; the units written.
size_t DecodeRange(std::string_view bytes, TextEncoding encoding, char16_t* out);

} // namespace corvane
