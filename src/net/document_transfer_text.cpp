/*
 * Received bytes pass through a small state machine: Take hands ordinary text to CopyLines, which
 * copies it in runs, and calls Settle only while bytes are held back. What is held and whether a
 * line has just started live in the object, so a piece may end anywhere, even between a CR and its
 * LF. Finish has to follow the last piece, or bytes still held are lost. After the sink refuses a
 * write the failure sticks and Take stops consuming.
 */
#include "net/document_transfer_text.h"

#include <cstring>

namespace corvane {

TextLineRules::TextLineRules(ByteSink& sink, bool crLfLineEnds, bool dotRules, bool unstuff)
    : sink_(sink), lineEnd_(crLfLineEnds ? "\r\n" : "\n"), lineEndLength_(crLfLineEnds ? 2 : 1),
      dotRules_(dotRules), dotDot_(unstuff ? "." : ".."), dotDotLength_(unstuff ? 1 : 2) {}

bool TextLineRules::Take(const char* data, size_t length) {
    const char* p = data;
    const char* const end = data + length;
    while (p < end && !failed_) {
        if (held_ != Held::Nothing) {
            // Settle may decide about the held bytes without using this one; p then stays and the
            // loop looks at the same byte again in the new state.
            if (Settle(*p))
                ++p;
        } else if (atLineStart_ && dotRules_ && *p == '.') {
            held_ = Held::Dot;
            atLineStart_ = false;
            ++p;
        } else {
            p = CopyLines(p, end);
        }
    }
    return !failed_;
}

bool TextLineRules::Finish() {
    switch (held_) {
    case Held::Cr:
        Put("\r", 1);
        break;
    case Held::Dot:
    case Held::DotLine:
        break; // the last line is "."
    case Held::DotDot:
        Put(dotDot_, dotDotLength_);
        break;
    case Held::DotCr:
        Put(".\r", 2);
        break;
    case Held::DotDotCr:
        Put("..\r", 3);
        break;
    case Held::Nothing:
        break;
    }
    held_ = Held::Nothing;
    return !failed_;
}

bool TextLineRules::Settle(char c) {
    const Held held = held_;
    held_ = Held::Nothing;
    switch (held) {
    case Held::Cr:
        if (c == '\n')
            break;
        Put("\r", 1);
        return false;
    case Held::Dot:
        // After ".x" the dot was plain text: it is written and 'x' goes back unused to CopyLines,
        // as atLineStart_ is already false.
        if (c == '.')
            held_ = Held::DotDot;
        else if (c == '\r')
            held_ = Held::DotCr;
        else if (c == '\n')
            held_ = Held::DotLine;
        else
            Put(".", 1);
        return held_ != Held::Nothing;
    case Held::DotCr:
        if (c == '\n') {
            held_ = Held::DotLine;
            return true;
        }
        Put(".\r", 2);
        return false;
    case Held::DotDot:
        if (c == '\r') {
            held_ = Held::DotDotCr;
            return true;
        }
        if (c != '\n') {
            Put("..", 2);
            return false;
        }
        Put(dotDot_, dotDotLength_);
        break;
    case Held::DotDotCr:
        if (c != '\n') {
            Put("..\r", 3);
            return false;
        }
        Put(dotDot_, dotDotLength_);
        break;
    case Held::DotLine:
        // More follows: the "." line was text.
        Put(".", 1);
        PutLineEnd();
        // The byte begins a new line and is not used here, so in ".\n.\n" the second dot is held
        // in its turn.
        atLineStart_ = true;
        return false;
    case Held::Nothing:
        return false;
    }
    // `c` ended the line.
    PutLineEnd();
    atLineStart_ = true;
    return true;
}

const char* TextLineRules::CopyLines(const char* from, const char* end) {
    // Lines whose line end already is the one wanted are copied in one run.
    const bool crLf = lineEndLength_ == 2;
    // Each LF may become CR LF; nothing else grows.
    ReserveFor(static_cast<size_t>(end - from) * lineEndLength_);
    const char* run = from;
    const char* p = from;
    for (;;) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lf) {
            const char* stop = end;
            atLineStart_ = p == end;
            // A final CR may be half of a CR LF split over two pieces, so it waits for the next
            // byte.
            if (p < end && end[-1] == '\r') {
                --stop;
                held_ = Held::Cr;
            }
            Put(run, stop - run);
            CommitReserved();
            return end;
        }
        const bool cr = lf > from && lf[-1] == '\r';
        p = lf + 1;
        // With LF wanted, "ab\r\ncd\n" puts "ab" and an LF, then starts a new run at "cd", whose
        // own LF already fits.
        if (cr != crLf) {
            Put(run, (cr ? lf - 1 : lf) - run);
            PutLineEnd();
            run = p;
        }
        if (dotRules_ && p < end && *p == '.') {
            Put(run, p - run);
            CommitReserved();
            atLineStart_ = true;
            return p;
        }
    }
}

bool TextLineRules::PutToSink(const char* data, size_t length) {
    if (failed_)
        return false;
    if (length > 0 && !sink_.Write(data, length))
        failed_ = true;
    return !failed_;
}

void TextLineRules::ReserveFor(size_t length) {
    // When the sink has no room to offer, reserved_ is null and Put falls back to PutToSink.
    reserved_ = failed_ ? nullptr : sink_.Reserve(length);
    reservedUsed_ = 0;
}

void TextLineRules::CommitReserved() {
    if (reserved_)
        sink_.Commit(reservedUsed_);
    reserved_ = nullptr;
}

bool TextLineRules::PutLineEnd() {
    return Put(lineEnd_, lineEndLength_);
}

} // namespace corvane
