/*
 * Decodes document bytes, UTF-8 or Latin-1, into UTF-16. One loop walks the characters and hands
 * each code point with its byte offset to a callback, so single lines and copied ranges share the
 * same decoding. DecodeLine also records where each unit came from, and UnitOfByte searches that
 * record to go from a byte back to a unit.
 */
#include "browser/text_decode.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The code point at `at` and the bytes it takes; a byte that starts no
// valid character is one U+FFFD.
struct Character {
    char32_t code = kReplacement;
    size_t length = 1;
};

Character Utf8At(std::string_view s, size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80)
        return {c, 1};
    const Utf8Check check = CheckUtf8(s.substr(at, 4));
    if (check.valid == 0)
        return {};
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The mask drops the length bits of the first byte: E2 82 AC has length 3, so 0x0F leaves 2,
    // and the loop builds 0x82 and then 0x20AC.
    char32_t value = c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return {value, length};
}

template <typename Emit>
void ForEachCharacter(std::string_view s, TextEncoding encoding, Emit emit) {
    for (size_t at = 0; at < s.size();) {
        const Character ch = encoding == TextEncoding::Latin1
                                 ? Character{static_cast<unsigned char>(s[at]), 1}
                                 : Utf8At(s, at);
        emit(ch.code, at);
        at += ch.length;
    }
}

template <typename Put> void PutUtf16(char32_t code, Put put) {
    if (code < 0x10000) {
        put(char16_t(code));
    } else {
        // 0x1F600 becomes 0xD83D 0xDE00.
        put(char16_t(0xD800 + ((code - 0x10000) >> 10)));
        put(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
}

} // namespace

DecodedLine DecodeLine(std::string_view line, TextEncoding encoding, size_t skip) {
    DecodedLine decoded;
    skip = std::min(skip, line.size());
    // No character yields more units than it has bytes (four bytes make at most two), so these
    // sizes suffice.
    decoded.text.reserve(line.size() - skip);
    decoded.byteOf.reserve(line.size() - skip + 1);
    ForEachCharacter(line.substr(skip), encoding, [&](char32_t code, size_t at) {
        PutUtf16(code, [&](char16_t unit) {
            decoded.text.push_back(unit);
            decoded.byteOf.push_back(uint32_t(skip + at));
        });
    });
    decoded.byteOf.push_back(uint32_t(line.size()));
    return decoded;
}

size_t UnitOfByte(const DecodedLine& line, size_t offset) {
    // The last unit that starts at or before the byte, or the end.
    const auto units = line.byteOf.begin();
    const auto end = units + ptrdiff_t(line.text.size());
    if (offset >= line.byteOf.back())
        return line.text.size();
    // With byteOf 0, 1, 3, 4, byte 2 finds the entry 3 and steps back to unit 1. A byte inside a
    // skipped prefix comes before the first unit and gives 0.
    const auto after = std::upper_bound(units, end, uint32_t(offset));
    size_t unit = after == units ? 0 : size_t(after - units - 1);
    // The first unit of a surrogate pair.
    while (unit > 0 && line.byteOf[unit - 1] == line.byteOf[unit])
        --unit;
    return unit;
}

size_t DecodeRange(std::string_view bytes, TextEncoding encoding, char16_t* out) {
    size_t written = 0;
    bool afterCr = false;
    ForEachCharacter(bytes, encoding, [&](char32_t code, size_t) {
        const bool lf = code == '\n';
        // The CR has already been written as LF, so an LF right after it is dropped: CR LF CR
        // gives two LFs.
        if (!(lf && afterCr))
            PutUtf16(code == '\r' ? U'\n' : code, [&](char16_t unit) { out[written++] = unit; });
        afterCr = code == '\r';
    });
    return written;
}

} // namespace corvane
