#include "items/utf8_text.h"

#include <cstdint>

namespace corvane {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the character that starts at `at` when it is a complete,
// valid UTF-8 sequence; 0 when it is invalid; -1 when the bytes end inside it
// (and what is there is a valid start).
int CharacterLength(std::string_view s, size_t at, char32_t* code = nullptr) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) {
        if (code)
            *code = c;
        return 1;
    }
    int length;
    char32_t value;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, value = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, value = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, value = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (at + static_cast<size_t>(i) >= s.size())
            return -1;
        const auto next = static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
        if (!IsContinuation(next))
            return 0;
        // The second byte already tells an overlong form, a surrogate or a
        // value past U+10FFFF, so that a sequence the end cuts short is no
        // character's start either.
        if (i == 1 && ((c == 0xE0 && next < 0xA0) || (c == 0xED && next > 0x9F) ||
                       (c == 0xF0 && next < 0x90) || (c == 0xF4 && next > 0x8F)))
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < min || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    if (code)
        *code = value;
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const int n = CharacterLength(bytes, at);
        if (n <= 0)
            return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

size_t CutOnCharacter(std::string_view bytes, size_t limit) {
    if (bytes.size() <= limit)
        return bytes.size();
    size_t at = 0;
    while (at < limit) {
        const int n = CharacterLength(bytes, at);
        if (n == 0)
            return limit; // not UTF-8: cut where the limit falls
        // With three ASCII letters, then a three-byte character and limit 4, the character would
        // end at 6, so 3 is returned.
        if (n < 0 || at + static_cast<size_t>(n) > limit)
            return at; // the character straddles the limit
        at += static_cast<size_t>(n);
    }
    return limit;
}

std::u16string DecodeName(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    if (IsValidUtf8(bytes)) {
        for (size_t at = 0; at < bytes.size();) {
            char32_t code = 0;
            at += static_cast<size_t>(CharacterLength(bytes, at, &code));
            if (code >= 0x10000) {
                // U+1F600 leaves 0xF600, which becomes the pair D83D DE00.
                code -= 0x10000;
                text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
            } else {
                text.push_back(static_cast<char16_t>(code));
            }
        }
        return text;
    }
    // Goes through unsigned char, so that 0xE9 becomes U+00E9 and is not sign-extended where char
    // is signed.
    for (const char c : bytes)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return text;
}

} // namespace corvane
