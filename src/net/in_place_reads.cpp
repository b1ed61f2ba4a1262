#include "net/in_place_reads.h"

#include "net/connection_table.h"

#include <cstring>

namespace corvane {

namespace {

// The delimited read of ReadLine (keep) or ReadUntil when the received bytes
// decide it: the delimiter lies in them, or they fill the caller's buffer.
// False when the read has to go on past them.
bool TakeDelimited(int slot, const char* data, int available, int size, char delimiter, bool keep,
                   int& result, std::string_view& text) {
    const int room = size - 1;
    const int look = available < room ? available : room;
    if (const void* hit = std::memchr(data, delimiter, static_cast<size_t>(look))) {
        const auto before = static_cast<size_t>(static_cast<const char*>(hit) - data);
        text = std::string_view(data, keep ? before + 1 : before);
        ConsumeReceived(slot, before + 1);
        result = static_cast<int>(before) + 1;
        return true;
    }
    if (available < room)
        return false;
    text = std::string_view(data, static_cast<size_t>(room));
    ConsumeReceived(slot, static_cast<size_t>(room));
    result = size;
    return true;
}

} // namespace

int ReadByteInPlace(int slot, char& byte) {
    const char* data = nullptr;
    const int available = PeekReceived(slot, &data);
    if (available <= 0) {
        // ReadBytes gives any failure to receive as Error.
        return available == ToInt(ReadResult::EndOfData) ? available : ToInt(ReadResult::Error);
    }
    byte = data[0];
    ConsumeReceived(slot, 1);
    return 1;
}

int ReadLineInPlace(int slot, char* buffer, int size, std::string_view& line) {
    line = {};
    const char* data = nullptr;
    int result = 0;
    if (size > 1) {
        const int available = PeekReceived(slot, &data);
        // Nothing received: the result ReadLine gives for it.
        if (available <= 0)
            return available;
        if (TakeDelimited(slot, data, available, size, '\n', true, result, line))
            return result;
    }
    result = ReadLine(slot, buffer, size);
    if (result > 0)
        line = std::string_view(
            buffer, static_cast<size_t>(buffer[result - 1] == '\n' ? result : result - 1));
    return result;
}

int ReadUntilInPlace(int slot, char* buffer, int size, char stop, std::string_view& text) {
    text = {};
    const char* data = nullptr;
    int result = 0;
    if (size > 1) {
        const int available = PeekReceived(slot, &data);
        if (available <= 0) {
            // ReadUntil reads byte by byte: any failure is Error.
            return available == ToInt(ReadResult::EndOfData) ? available : ToInt(ReadResult::Error);
        }
        if (TakeDelimited(slot, data, available, size, stop, false, result, text))
            return result;
    }
    result = ReadUntil(slot, buffer, size, stop);
    if (result > 0)
        text = std::string_view(buffer, static_cast<size_t>(result - 1));
    return result;
}

} // namespace corvane
