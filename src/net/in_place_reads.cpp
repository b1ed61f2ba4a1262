#include "net/in_place_reads.h"

#include "net/connection_table.h"

#include <cstring>

namespace corvane {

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

int InPlaceReader::ReadByte(char& byte) {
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
