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

    // Walks the marks of one kind from a byte on.
    struct Cursor {
        const uint64_t* words;
        size_t word;
        size_t end; // words marked
        uint64_t bits;
    };
    Cursor Tabs(size_t at) const { return From(tabs_, at); }
    Cursor LineFeeds(size_t at) const { return From(lineFeeds_, at); }

    // The next marked byte; the marked count when there is none.
    size_t Next(Cursor& cursor) const {
        while (cursor.bits == 0) {
            if (++cursor.word >= cursor.end)
                return count_;
            cursor.bits = cursor.words[cursor.word];
        }
        const size_t at = (cursor.word << 6) + static_cast<size_t>(__builtin_ctzll(cursor.bits));
        cursor.bits &= cursor.bits - 1;
        return at;
    }

    // The next 64 marks of each kind from byte `at` on: bit i is byte
    // at + i; bytes past the marked count are unmarked.
    void Word(size_t at, uint64_t& tabs, uint64_t& lineFeeds) const {
        tabs = WordOf(tabs_, at);
        lineFeeds = WordOf(lineFeeds_, at);
    }

private:
    static uint64_t WordOf(const std::vector<uint64_t>& words, size_t at) {
        const size_t word = at >> 6;
        const unsigned shift = at & 63;
        if (word >= words.size())
            return 0;
        uint64_t bits = words[word] >> shift;
        if (shift != 0 && word + 1 < words.size())
            bits |= words[word + 1] << (64 - shift);
        return bits;
    }
    static Cursor From(const std::vector<uint64_t>& words, size_t at) {
        const size_t word = at >> 6;
        return {words.data(), word, words.size(),
                word < words.size() ? words[word] & (~uint64_t{0} << (at & 63)) : 0};
    }

    // Bit i of word w: byte 64 w + i is a tab, or a line feed.
    std::vector<uint64_t> tabs_;
    std::vector<uint64_t> lineFeeds_;
    size_t count_ = 0;
};

} // namespace corvane
