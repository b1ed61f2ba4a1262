// The line rules of a text transfer, applied to received bytes as they
// come, in pieces of any size, without holding a line in memory.
#pragma once

#include <cstddef>
#include <cstring>

namespace corvane {

// Where a transfer puts its bytes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be stored.
    virtual bool Write(const char* data, size_t length) = 0;
    // Room for up to `length` bytes to be written in place, or nullptr;
    // Commit then stores the first `used` of them.
    virtual char* Reserve(size_t) { return nullptr; }
    virtual void Commit(size_t) {}
};

// Every line end (LF, or CR LF) becomes CR LF (`crLfLineEnds`) or LF; every
// other byte is kept, a CR inside a line too, however long the line; a last
// line without a line end stays without one. With `dotRules` (dot-terminated
// text) a line "." is left out when it is the last line of the data;
// elsewhere it is text. With `unstuff` as well (a server that said it
// dot-stuffs) a line ".." is stored as "."; otherwise it stays "..".
class TextLineRules {
public:
    TextLineRules(ByteSink& sink, bool crLfLineEnds, bool dotRules, bool unstuff);

    // The next received bytes; false once the sink refused a write.
    bool Take(const char* data, size_t length);
    // The data has ended: writes what was held back.
    bool Finish();

private:
    // Bytes held back until the next byte tells what they are.
    enum class Held {
        Nothing,
        Cr,       // a CR inside a line, or the start of a CR LF
        Dot,      // "." at a line start
        DotCr,    // ".\r"
        DotDot,   // ".."
        DotDotCr, // "..\r"
        DotLine,  // a whole "." line: the end of the text if nothing follows
    };

    // Settles the held bytes with the byte `c`; true when `c` was used.
    bool Settle(char c);
    // Copies the rest of a line and the lines after it up to `end`; returns
    // where a line start needs the dot rules, or `end`.
    const char* CopyLines(const char* from, const char* end);
    // Called for every line: the common case stays inline.
    bool Put(const char* data, size_t length) {
        if (!reserved_)
            return PutToSink(data, length);
        std::memcpy(reserved_ + reservedUsed_, data, length);
        reservedUsed_ += length;
        return true;
    }
    bool PutToSink(const char* data, size_t length);
    bool PutLineEnd();
    // Lets CopyLines write straight into the sink's buffer where it can.
    void ReserveFor(size_t length);
    void CommitReserved();

    ByteSink& sink_;
    const char* lineEnd_;
    size_t lineEndLength_;
    bool dotRules_;
    // The stored form of a line "..".
    const char* dotDot_;
    size_t dotDotLength_;
    bool atLineStart_ = true;
    bool failed_ = false;
    Held held_ = Held::Nothing;
    char* reserved_ = nullptr;
    size_t reservedUsed_ = 0;
};

} // namespace corvane
