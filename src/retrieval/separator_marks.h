// Where the tabs and line feeds of a received buffer lie, marked in one pass
// so that each line of a listing finds its fields with a few bit operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane {

class SeparatorMarks {
public:
    // Marks `count` bytes; earlier marks are forgotten.
    void Mark(const char* bytes, size_t count);

    // Walks the marks from a byte on.
    struct Cursor {
        size_t word;
        uint64_t bits;
    };
    Cursor From(size_t at) const {
        const size_t word = at >> 6;
        return {word, word < words_.size() ? words_[word] & (~uint64_t{0} << (at & 63)) : 0};
    }
    // The next tab or line feed; the marked count when there is none.
    size_t Next(Cursor& cursor) const {
        while (cursor.bits == 0) {
            if (++cursor.word >= words_.size())
                return count_;
            cursor.bits = words_[cursor.word];
        }
        const size_t at = (cursor.word << 6) + static_cast<size_t>(__builtin_ctzll(cursor.bits));
        cursor.bits &= cursor.bits - 1;
        return at;
    }

private:
    // Bit i of word w: byte 64 w + i is a tab or a line feed.
    std::vector<uint64_t> words_;
    size_t count_ = 0;
};

} // namespace corvane
