#include "browser/text_find.h"

#include <array>
#include <vector>

namespace corvane {

namespace {

// The highest code point FoldCase changes.
constexpr char32_t kHighestFolded = 0x04FF;
constexpr size_t kNoMatch = SIZE_MAX;

// The code point at `at` and the bytes it takes, or length 0 for a byte
// that starts no valid character.
struct Character {
    char32_t code = 0;
    size_t length = 0;
};

Character CharacterAt(std::string_view s, size_t at, TextEncoding encoding) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80 || encoding == TextEncoding::Latin1)
        return {c, 1};
    const Utf8Check check = CheckUtf8(s.substr(at, 4));
    if (check.valid == 0)
        return {};
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    char32_t value = c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return {value, length};
}

// Where a match of `folded` that starts at `at` ends, or kNoMatch.
size_t MatchEnd(std::string_view s, size_t at, TextEncoding encoding,
                const std::u32string& folded) {
    for (const char32_t wanted : folded) {
        if (at >= s.size())
            return kNoMatch;
        const Character ch = CharacterAt(s, at, encoding);
        if (ch.length == 0 || FoldCase(ch.code) != wanted)
            return kNoMatch;
        at += ch.length;
    }
    return at;
}

// The bytes a match may start with: the first of each character whose
// folded form is `first`.
std::array<bool, 256> FirstBytes(char32_t first, TextEncoding encoding) {
    std::array<bool, 256> starts{};
    auto add = [&](char32_t code) {
        if (encoding == TextEncoding::Latin1 || code < 0x80) {
            if (code < 0x100)
                starts[code] = true;
        } else {
            const int lead = code < 0x800     ? 0xC0 | int(code >> 6)
                             : code < 0x10000 ? 0xE0 | int(code >> 12)
                                              : 0xF0 | int(code >> 18);
            starts[size_t(lead)] = true;
        }
    };
    add(first);
    for (char32_t code = 0; code <= kHighestFolded; ++code)
        if (FoldCase(code) == first)
            add(code);
    return starts;
}

} // namespace

char32_t FoldCase(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c > kHighestFolded)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // Pairs with the capital letter first: even (or odd) upper, next lower.
    const bool evenPairs = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177) ||
                           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
                           (c >= 0x4D0 && c <= 0x4FF);
    if (evenPairs)
        return c % 2 == 0 ? c + 1 : c;
    const bool oddPairs =
        (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE);
    if (oddPairs)
        return c % 2 == 1 ? c + 1 : c;
    return c;
}

std::optional<TextMatch> FindText(std::string_view bytes, TextEncoding encoding,
                                  std::u32string_view wanted, size_t from, bool backwards) {
    if (wanted.empty() || bytes.empty())
        return std::nullopt;
    std::u32string folded;
    folded.reserve(wanted.size());
    for (const char32_t c : wanted)
        folded.push_back(FoldCase(c));
    const std::array<bool, 256> starts = FirstBytes(folded[0], encoding);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!backwards) {
        for (size_t at = from; at < bytes.size(); ++at) {
            if (!starts[p[at]])
                continue;
            const size_t end = MatchEnd(bytes, at, encoding, folded);
            if (end != kNoMatch)
                return TextMatch{at, end};
        }
        return std::nullopt;
    }
    for (size_t at = std::min(from, bytes.size()); at-- > 0;) {
        if (!starts[p[at]])
            continue;
        const size_t end = MatchEnd(bytes, at, encoding, folded);
        if (end != kNoMatch)
            return TextMatch{at, end};
    }
    return std::nullopt;
}

std::optional<TextMatch> FindAround(std::string_view bytes, TextEncoding encoding,
                                    std::u32string_view wanted, size_t selectionStart,
                                    size_t selectionEnd, bool backwards) {
    const size_t from = backwards ? selectionStart : selectionEnd;
    if (std::optional<TextMatch> found = FindText(bytes, encoding, wanted, from, backwards))
        return found;
    return FindText(bytes, encoding, wanted, backwards ? bytes.size() : 0, backwards);
}

} // namespace corvane
