/*
 * Gives the fuzz targets reference answers for splitting lines, checking and cutting UTF-8, and
 * reading decimals, plus a reader that carves one input into fields. The UTF-8 functions rest on
 * one table of byte ranges: ModelUtf8Length matches a sequence against it, and ModelIsUtf8 and
 * ModelCut step through the bytes by the lengths it returns. The text functions keep no state,
 * while InputFields consumes its view from the front, so the order of its calls decides which
 * bytes each field gets.
 */
#include "fuzz_models.h"

#include <algorithm>
#include <limits>

namespace corvane::fuzz {

// `longest` must be at least 1, or a cut would not move `start` on. Empty text gives one empty
// line, and a break at the very end gives an empty last line.
std::vector<std::string> ModelTextLines(std::string_view s, size_t longest) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // The scan may reach the byte just after `longest`, so with a limit of 4 "abcd\n" ends at
        // its break and is not cut.
        size_t at = start;
        while (at < s.size() && at <= start + longest && s[at] != '\n' && s[at] != '\r')
            ++at;
        if (at < s.size() && at <= start + longest) {
            lines.emplace_back(s.substr(start, at - start));
            start = at + (s[at] == '\r' && at + 1 < s.size() && s[at + 1] == '\n' ? 2 : 1);
            continue;
        }
        if (at >= s.size() && s.size() - start <= longest) {
            lines.emplace_back(s.substr(start));
            return lines;
        }
        size_t cut = start + longest;
        // Backs over at most three continuation bytes, as many as one character has, and keeps at
        // least one byte in the line. With a limit of 4, "abc" and C3 A9 cut at 3.
        for (int k = 0;
             k < 3 && cut > start + 1 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80; ++k)
            --cut;
        lines.emplace_back(s.substr(start, cut - start));
        start = cut;
    }
}

namespace {

struct Range {
    unsigned char low, high;
};

// The well-formed sequences by their first byte (the Unicode Standard's
// table of well-formed UTF-8 byte sequences): the ranges of the bytes after.
struct Form {
    Range lead;
    size_t length;
    Range next[3];
};

// The narrower second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and values
// above U+10FFFF (F4). Leads 80-C1 and F5-FF have no row, so they give 0.
constexpr Form kForms[] = {
    {{0x00, 0x7F}, 1, {}},
    {{0xC2, 0xDF}, 2, {{0x80, 0xBF}}},
    {{0xE0, 0xE0}, 3, {{0xA0, 0xBF}, {0x80, 0xBF}}},
    {{0xE1, 0xEC}, 3, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xED, 0xED}, 3, {{0x80, 0x9F}, {0x80, 0xBF}}},
    {{0xEE, 0xEF}, 3, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF0, 0xF0}, 4, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF1, 0xF3}, 4, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF4, 0xF4}, 4, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

bool In(Range r, unsigned char c) {
    return c >= r.low && c <= r.high;
}

} // namespace

size_t ModelUtf8Length(std::string_view bytes, size_t at, bool endCuts) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    for (const Form& form : kForms) {
        if (!In(form.lead, lead))
            continue;
        for (size_t i = 1; i < form.length; ++i) {
            // Reached only after the bytes present have fitted: a final E2 82 gives 3 with
            // `endCuts`, otherwise 0.
            if (at + i >= bytes.size())
                return endCuts ? form.length : 0;
            if (!In(form.next[i - 1], static_cast<unsigned char>(bytes[at + i])))
                return 0;
        }
        return form.length;
    }
    return 0;
}

char32_t ModelCodePoint(std::string_view bytes, size_t at, size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(bytes[at]) & kLeadBits[length];
    // Each later byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    return code;
}

bool ModelIsUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = ModelUtf8Length(bytes, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

size_t ModelCut(std::string_view bytes, size_t limit) {
    if (bytes.size() <= limit)
        return bytes.size();
    size_t at = 0;
    while (at < limit) {
        // `endCuts` matters when the data stops inside the character: "a", E2, 82 under limit 2 is
        // cut at 1, not 2.
        const size_t n = ModelUtf8Length(bytes, at, true);
        if (n == 0)
            return limit;
        if (at + n > limit)
            return at;
        at += n;
    }
    return limit;
}

int32_t ModelDecimal(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int64_t v = 0;
    // Stopping at 2^31 avoids overflow yet leaves room for -2147483648; a positive 2147483648
    // becomes 2147483647 below.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (t[i] - '0'), int64_t{1} << 31);
    if (negative)
        return static_cast<int32_t>(-v);
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

std::string InputFields::Take() {
    if (rest_.empty())
        return "";
    // A length byte larger than what remains is capped, so 05 followed by "ab" yields "ab".
    const size_t n = std::min<size_t>(static_cast<unsigned char>(rest_[0]), rest_.size() - 1);
    std::string field(rest_.substr(1, n));
    rest_.remove_prefix(1 + n);
    return field;
}

uint8_t InputFields::Byte() {
    if (rest_.empty())
        return 0;
    const auto b = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return b;
}

std::string InputFields::Rest() {
    std::string all(rest_);
    rest_ = {};
    return all;
}

} // namespace corvane::fuzz
