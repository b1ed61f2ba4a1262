// Copies and comparisons of the short strings of menu entries (names,
// selectors, hosts: mostly under 32 bytes), done inline with a few
// overlapping word moves instead of a library call each. Neither reads
// outside [from, from + count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace corvane {

namespace small_bytes_detail {

struct Word16 {
    uint64_t low, high;
};

template <typename Word> Word Load(const char* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

template <typename Word> void Store(char* to, Word word) {
    std::memcpy(to, &word, sizeof word);
}

// Head and tail words of `count` bytes, sizeof(Word) <= count <= 2 sizeof(Word).
template <typename Word> void CopyTwoWords(char* to, const char* from, size_t count) {
    const Word head = Load<Word>(from);
    const Word tail = Load<Word>(from + count - sizeof(Word));
    Store(to, head);
    Store(to + count - sizeof(Word), tail);
}

template <typename Word> bool SameTwoWords(const char* a, const char* b, size_t count) {
    const size_t last = count - sizeof(Word);
    return ((Load<Word>(a) ^ Load<Word>(b)) | (Load<Word>(a + last) ^ Load<Word>(b + last))) == 0;
}

} // namespace small_bytes_detail

// memcpy for any count; `from` may be null when `count` is 0.
inline void CopyBytes(char* to, const char* from, size_t count) {
    using namespace small_bytes_detail;
    if (count >= 8) {
        if (count <= 16)
            CopyTwoWords<uint64_t>(to, from, count);
        else if (count <= 32)
            CopyTwoWords<Word16>(to, from, count);
        else
            std::memcpy(to, from, count);
    } else if (count >= 4) {
        CopyTwoWords<uint32_t>(to, from, count);
    } else {
        for (size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

// memcmp(a, b, count) == 0 for any count.
inline bool SameBytes(const char* a, const char* b, size_t count) {
    using namespace small_bytes_detail;
    if (count >= 8)
        return count <= 16 ? SameTwoWords<uint64_t>(a, b, count) : std::memcmp(a, b, count) == 0;
    if (count >= 4)
        return SameTwoWords<uint32_t>(a, b, count);
    for (size_t i = 0; i < count; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace corvane
