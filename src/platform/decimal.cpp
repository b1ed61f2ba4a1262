#include "platform/decimal.h"

#include <limits>

namespace corvane {

int32_t ParseDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return value >= limit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

int16_t ParseDecimal16(std::string_view text) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ParseDecimal(text))));
}

uint16_t ParsePort(std::string_view text) {
    const int32_t value = ParseDecimal(text);
    return value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : kNoPort;
}

} // namespace corvane
