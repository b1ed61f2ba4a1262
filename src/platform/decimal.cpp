/*
 * Converts decimal text to integers under two sets of rules. The signed parsers and the port
 * parser skip leading blanks, stop at the first character that is no digit, give 0 without digits
 * and saturate when out of range. The count and byte-size parsers trim blanks at both ends and
 * return nullopt for an empty text, a stray character or an overflow.
 */
#include "platform/decimal.h"

#include <limits>

namespace corvane {

namespace {

// Reads as ParseDecimal does, saturating at `largest` (and its negative
// one below).
int64_t ReadDecimal(std::string_view text, int64_t largest) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Counted as a magnitude up to one past `largest`, which the negative
    // side reaches.
    const uint64_t limit = static_cast<uint64_t>(largest) + 1;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Compares before multiplying, so the value cannot wrap, and once at the limit it stays
        // there. For 32 bits the limit is 2147483648: "2147483649" stops at 214748364 > 214748363
        // and becomes the limit.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // Written as -largest - 1 because the limit itself does not fit int64_t in the 64-bit case.
    if (negative)
        return value >= limit ? -largest - 1 : -static_cast<int64_t>(value);
    return value >= limit ? largest : static_cast<int64_t>(value);
}

} // namespace

int32_t ParseDecimal(std::string_view text) {
    return static_cast<int32_t>(ReadDecimal(text, std::numeric_limits<int32_t>::max()));
}

int64_t ParseDecimal64(std::string_view text) {
    return ReadDecimal(text, std::numeric_limits<int64_t>::max());
}

// Keeps the low 16 bits of the 32-bit result instead of saturating: "65535" gives -1.
int16_t ParseDecimal16(std::string_view text) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ParseDecimal(text))));
}

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<uint64_t> ParseCount(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<uint64_t> ParseByteSize(std::string_view text) {
    text = TrimBlanks(text);
    int shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
        case 'k':
        case 'K':
            shift = 10;
            break;
        case 'm':
        case 'M':
            shift = 20;
            break;
        case 'g':
        case 'G':
            shift = 30;
            break;
        default:
            break;
        }
    }
    // ParseCount trims again, so "4 K" is read as 4 and gives 4096, while "K" alone leaves nothing
    // and fails.
    if (shift != 0)
        text.remove_suffix(1);
    const std::optional<uint64_t> count = ParseCount(text);
    // Rejects a count whose top bits the shift would push out.
    if (!count || *count > (std::numeric_limits<uint64_t>::max() >> shift))
        return std::nullopt;
    return *count << shift;
}

uint16_t ParsePort(std::string_view text) {
    // Text without digits reads as 0 and so gives kNoPort, as "70000" does.
    const int32_t value = ParseDecimal(text);
    return value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : kNoPort;
}

} // namespace corvane
