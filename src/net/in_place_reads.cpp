#include "net/in_place_reads.h"

#include "net/connection_table.h"
#include "platform/line_text.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

#if defined(__SSE2__)

// The offset of the first CR or LF in [from, from + count), or count:
// sixteen bytes a step, so that a line costs a few steps and no call. The
// last step of a run longer than sixteen bytes overlaps the one before
// rather than read past its end.
inline size_t FirstBreak(const char* from, size_t count) {
    constexpr size_t kStep = sizeof(__m128i);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto breaks = [&](size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    };
    if (count < kStep) {
        for (size_t i = 0; i < count; ++i)
            if (from[i] == '\r' || from[i] == '\n')
                return i;
        return count;
    }
    size_t i = 0;
    for (; i + kStep <= count; i += kStep)
        if (const unsigned hits = breaks(i))
            return i + static_cast<size_t>(std::countr_zero(hits));
    if (i == count)
        return count;
    const size_t last = count - kStep;
    const unsigned hits = breaks(last) >> (i - last);
    return hits ? i + static_cast<size_t>(std::countr_zero(hits)) : count;
}

#else

// The offset of the first CR or LF in [from, from + count), or count.
inline size_t FirstBreak(const char* from, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (from[i] == '\r' || from[i] == '\n')
            return i;
    return count;
}

#endif

} // namespace

void InPlaceReader::Settle() {
    if (taken_ > 0)
        ConsumeReceived(slot_, taken_);
    data_ = nullptr;
    size_ = 0;
    taken_ = 0;
}

int InPlaceReader::Window() {
    if (taken_ < size_)
        return static_cast<int>(size_ - taken_);
    Settle();
    const int available = PeekReceived(slot_, &data_);
    if (available > 0)
        size_ = static_cast<size_t>(available);
    return available;
}

// The delimited read of ReadLine (keep) or ReadUntil when the bytes left
// decide it: the delimiter lies in them, or they fill the caller's buffer.
// False when the read has to go on past them.
bool InPlaceReader::TakeDelimited(int size, char delimiter, bool keep, int& result,
                                  std::string_view& text) {
    const char* from = data_ + taken_;
    const size_t left = size_ - taken_;
    const auto room = static_cast<size_t>(size - 1);
    const size_t look = left < room ? left : room;
    if (const void* hit = std::memchr(from, delimiter, look)) {
        const auto before = static_cast<size_t>(static_cast<const char*>(hit) - from);
        text = std::string_view(from, keep ? before + 1 : before);
        taken_ += before + 1;
        result = static_cast<int>(before) + 1;
        return true;
    }
    if (left < room)
        return false;
    text = std::string_view(from, room);
    taken_ += room;
    result = size;
    return true;
}

// TakeDelimited of a line, giving its text: one pass finds the first CR or
// LF; only a CR has to look on for the line feed.
bool InPlaceReader::TakeText(int size, int& result, std::string_view& text) {
    const char* from = data_ + taken_;
    const size_t left = size_ - taken_;
    const auto room = static_cast<size_t>(size - 1);
    const size_t look = left < room ? left : room;
    const size_t cut = FirstBreak(from, look);
    size_t end = cut;
    if (cut < look && from[cut] == '\r') {
        if (cut + 1 < look && from[cut + 1] == '\n') {
            end = cut + 1;
        } else if (const void* hit = std::memchr(from + cut, '\n', look - cut)) {
            end = static_cast<size_t>(static_cast<const char*>(hit) - from);
        } else {
            end = look;
        }
    }
    if (end < look) {
        text = std::string_view(from, cut);
        taken_ += end + 1;
        result = static_cast<int>(end) + 1;
        return true;
    }
    if (left < room)
        return false;
    text = std::string_view(from, cut < room ? cut : room);
    taken_ += room;
    result = size;
    return true;
}

int InPlaceReader::ReadByteReceiving(char& byte) {
    const int available = Window();
    if (available <= 0) {
        // ReadBytes gives any failure to receive as Error.
        return available == ToInt(ReadResult::EndOfData) ? available : ToInt(ReadResult::Error);
    }
    byte = data_[taken_++];
    return 1;
}

int InPlaceReader::ReadLine(char* buffer, int size, std::string_view& line) {
    line = {};
    int result = 0;
    if (size > 1) {
        const int available = Window();
        // Nothing received: the result ReadLine gives for it.
        if (available <= 0)
            return available;
        if (TakeDelimited(size, '\n', true, result, line))
            return result;
    }
    Settle();
    result = corvane::ReadLine(slot_, buffer, size);
    if (result > 0)
        line = std::string_view(
            buffer, static_cast<size_t>(buffer[result - 1] == '\n' ? result : result - 1));
    return result;
}

int InPlaceReader::ReadTextReceiving(char* buffer, int size, std::string_view& text) {
    text = {};
    int result = 0;
    if (size > 1) {
        const int available = Window();
        if (available <= 0)
            return available;
        if (TakeText(size, result, text))
            return result;
    }
    std::string_view line;
    result = ReadLine(buffer, size, line);
    text = LineText(line);
    return result;
}

int InPlaceReader::ReadUntil(char* buffer, int size, char stop, std::string_view& text) {
    text = {};
    int result = 0;
    if (size > 1) {
        const int available = Window();
        if (available <= 0) {
            // ReadUntil reads byte by byte: any failure is Error.
            return available == ToInt(ReadResult::EndOfData) ? available : ToInt(ReadResult::Error);
        }
        if (TakeDelimited(size, stop, false, result, text))
            return result;
    }
    Settle();
    result = corvane::ReadUntil(slot_, buffer, size, stop);
    if (result > 0)
        text = std::string_view(buffer, static_cast<size_t>(result - 1));
    return result;
}

} // namespace corvane
