// The lines of a text document held as bytes (a mapped file): where each
// line starts and ends, found by an index built in steps so that the first
// lines can be shown while the rest is still being read. The index keeps
// one start in kStride, so it stays small however many lines there are;
// the lines between are found again from the bytes when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

// How the bytes read: UTF-8 when every byte read so far is valid UTF-8,
// else Latin-1 (decided once for the whole document).
enum class TextEncoding { Utf8, Latin1 };

class TextLines {
public:
    // A line longer than this goes on over the next lines (cut on a
    // character), so that no single line is too long to lay out.
    static constexpr size_t kLongestLine = 16 * 1024;
    // One line start of this many is kept.
    static constexpr int64_t kStride = 32;

    explicit TextLines(std::string_view bytes);

    std::string_view Bytes() const { return bytes_; }

    // Reads about `budget` more bytes; true once the whole text is read.
    bool IndexMore(size_t budget);
    // Reads until the line holding `offset` is known (or the text ends).
    void IndexUpTo(size_t offset);
    bool Complete() const { return complete_; }
    // Bytes from the start whose lines are known.
    size_t IndexedBytes() const { return complete_ ? bytes_.size() : pending_; }

    // Lines known: every line once Complete. A line break ends a line (LF,
    // CR LF or CR); the text after the last break, even when empty, is the
    // last line, so an empty text has one empty line.
    int64_t LineCount() const { return complete_ ? starts_ : starts_ - 1; }
    size_t LineStart(int64_t line) const;
    // Where the line's text ends: before its line break.
    size_t LineEnd(int64_t line) const;
    // Where the line after it starts (the end of the text for the last).
    size_t NextLineStart(int64_t line) const;
    // The line that holds `offset` (its text or its break); the last known
    // line for an offset past what is known.
    int64_t LineOf(size_t offset) const;

    TextEncoding Encoding() const { return utf8_ ? TextEncoding::Utf8 : TextEncoding::Latin1; }
    // True when the bytes start with a UTF-8 byte order mark, which is not shown.
    bool HasByteOrderMark() const;
    // The most bytes a known line holds.
    size_t LongestLine() const { return longest_; }

private:
    // Where the line starting at `start` breaks: the start of the next line.
    // `cut` tells whether it was cut for length rather than at a line break.
    size_t NextStart(size_t start) const;
    size_t BreakIn(size_t from, size_t to) const;
    void AddStart(size_t start);
    void CheckEncodingUpTo(size_t end);

    std::string_view bytes_;
    // The start of every kStride-th line.
    std::vector<uint64_t> checkpoints_;
    // Line starts found (the first line's included), and the last of them:
    // the start of the line still being read.
    int64_t starts_ = 1;
    size_t pending_ = 0;
    bool complete_ = false;
    size_t longest_ = 0;
    bool utf8_ = true;
    size_t checked_ = 0;
    // No CR lies in [crFrom_, crUntil_) but perhaps at crUntil_.
    mutable size_t crFrom_ = 0;
    mutable size_t crUntil_ = 0;
};

// The length of the longest prefix of `bytes` that is whole valid UTF-8
// characters, and whether what follows it is invalid (rather than a
// character cut off at the end).
struct Utf8Check {
    size_t valid = 0;
    bool invalid = false;
};
Utf8Check CheckUtf8(std::string_view bytes);

} // namespace corvane
