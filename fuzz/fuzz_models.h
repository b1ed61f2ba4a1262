// Plain models of the shared text rules, written from their definitions and
// not from the code under test: UTF-8 by the table of well-formed byte
// sequences, the cut on a character, and the decimal reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::fuzz {

// The lines of a text by the line rule: a break (CR LF, LF or CR) ends a
// line; a line without one in its first `longest` + 1 bytes is cut after
// `longest` bytes, before a character they would split.
std::vector<std::string> ModelTextLines(std::string_view text, size_t longest);

// The length of the well-formed UTF-8 sequence at `at` (1-4), 0 when the
// bytes there are no character. With `endCuts`, a sequence the end of the
// bytes cuts short counts as its full length when every byte present fits.
size_t ModelUtf8Length(std::string_view bytes, size_t at, bool endCuts = false);
// The code point of the sequence at `at` (one ModelUtf8Length says is whole).
char32_t ModelCodePoint(std::string_view bytes, size_t at, size_t length);
bool ModelIsUtf8(std::string_view bytes);

// Where a field of `bytes` is cut under `limit`: at the limit, or at the
// start of the character across it when everything before it is UTF-8.
size_t ModelCut(std::string_view bytes, size_t limit);

// Leading blanks and tabs, a sign, digits; beyond 2^31 it stops growing.
int32_t ModelDecimal(std::string_view text);

// Splits an input into fields: each a length byte and that many bytes, the
// last one whatever is left.
class InputFields {
public:
    InputFields(const uint8_t* data, size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}
    std::string Take();
    uint8_t Byte();
    std::string Rest();
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace corvane::fuzz
