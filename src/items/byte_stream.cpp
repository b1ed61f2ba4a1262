/*
 * Writes numbers low byte first and strings behind their length: 70 becomes 0x46 0x00, and "ab"
 * becomes 2, 0, 0, 0, 'a', 'b'.
 */
#include "items/byte_stream.h"

namespace corvane {

void ByteStream::WriteUInt16(uint16_t value) {
    WriteByte(static_cast<uint8_t>(value & 0xFFu));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void ByteStream::WriteString(const std::string& text) {
    const auto length = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>((length >> shift) & 0xFFu));
    bytes_ += text;
}

} // namespace corvane
