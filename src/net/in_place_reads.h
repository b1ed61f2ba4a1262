// Reads that hand out bytes where they lie in a slot's receive buffer,
// with the results of ReadBytes, ReadLine and ReadUntil: a reader of many
// short lines copies nothing and, while the received bytes last, calls
// nothing per line.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

class InPlaceReader {
public:
    explicit InPlaceReader(int slot) : slot_(slot) {}
    ~InPlaceReader() { Settle(); }
    InPlaceReader(const InPlaceReader&) = delete;
    InPlaceReader& operator=(const InPlaceReader&) = delete;

    // As ReadBytes(slot, &byte, 1).
    int ReadByte(char& byte) {
        if (taken_ < size_) {
            byte = data_[taken_++];
            return 1;
        }
        return ReadByteReceiving(byte);
    }
    // As ReadLine(slot, buffer, size); `line` gets the bytes stored (with
    // the line feed when one was read), in the receive buffer or, for a
    // line that runs past it, in `buffer`. Valid until the next read.
    int ReadLine(char* buffer, int size, std::string_view& line);
    // As ReadLine, with `text` the line without its end: cut at its first
    // CR, else at its first LF.
    int ReadText(char* buffer, int size, std::string_view& text) {
        int result = 0;
        if (size > 1 && taken_ < size_ && TakeText(size, result, text))
            return result;
        return ReadTextReceiving(buffer, size, text);
    }
    // As ReadUntil(slot, buffer, size, stop); `text` gets the bytes before
    // `stop`, valid as for ReadLine.
    int ReadUntil(char* buffer, int size, char stop, std::string_view& text);

    // Marks the bytes taken as read; any other read of the slot must come
    // after this.
    void Settle();

private:
    // Received bytes not yet taken, receiving when there are none: their
    // count, or the result of the receive (EndOfData, Error or Stopped).
    int Window();
    int ReadByteReceiving(char& byte);
    int ReadTextReceiving(char* buffer, int size, std::string_view& text);
    bool TakeDelimited(int size, char delimiter, bool keep, int& result, std::string_view& text);
    bool TakeText(int size, int& result, std::string_view& text);

    const int slot_;
    const char* data_ = nullptr;
    size_t size_ = 0;
    size_t taken_ = 0;
};

} // namespace corvane
