#include "browser/text_selection.h"

#include <algorithm>

namespace corvane {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || u == '_' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z');
}

} // namespace

size_t CharacterAfter(const TextLines& lines, size_t offset) {
    const int64_t line = lines.LineOf(offset);
    const size_t end = lines.LineEnd(line);
    if (offset >= end)
        return line + 1 < lines.LineCount() ? lines.LineStart(line + 1) : offset;
    const std::string_view bytes = lines.Bytes();
    ++offset;
    if (lines.Encoding() == TextEncoding::Utf8)
        while (offset < end && IsContinuation(bytes[offset]))
            ++offset;
    return offset;
}

size_t CharacterBefore(const TextLines& lines, size_t offset) {
    const int64_t line = lines.LineOf(offset);
    const size_t start = lines.LineStart(line);
    if (offset <= start)
        return line > 0 ? lines.LineEnd(line - 1) : 0;
    const std::string_view bytes = lines.Bytes();
    offset = std::min(offset, lines.LineEnd(line)) - 1;
    if (lines.Encoding() == TextEncoding::Utf8)
        while (offset > start && IsContinuation(bytes[offset]))
            --offset;
    return offset;
}

std::pair<size_t, size_t> WordAround(const TextLines& lines, size_t offset) {
    const int64_t line = lines.LineOf(offset);
    const size_t start = lines.LineStart(line);
    const size_t end = lines.LineEnd(line);
    const std::string_view bytes = lines.Bytes();
    size_t first = offset;
    size_t last = offset;
    while (first > start && IsWordByte(bytes[first - 1]))
        --first;
    while (last < end && IsWordByte(bytes[last]))
        ++last;
    return {first, last};
}

} // namespace corvane
