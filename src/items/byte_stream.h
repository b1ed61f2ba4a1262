// A growing byte buffer that items write their archive form into.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

class ByteStream {
public:
    void WriteByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    // Little-endian.
    void WriteUInt16(uint16_t value);
    // A 32-bit little-endian length, then the bytes.
    void WriteString(const std::string& text);

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace corvane
