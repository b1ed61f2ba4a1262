// The one decimal reader for every number that comes from a file or a server.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Leading blanks and tabs, an optional sign, then digits; reading stops at the
// first non-digit ("70a" is 70, "" and "x" are 0). A value beyond the 32-bit
// range saturates instead of overflowing.
int32_t ParseDecimal(std::string_view text);

// The same over 64 bits, for byte counts that may pass 2 GiB.
int64_t ParseDecimal64(std::string_view text);

// The same, giving the 16-bit value a 16-bit field keeps (two's complement).
int16_t ParseDecimal16(std::string_view text);

// A count written as digits alone (blanks around them allowed); nothing for
// any other text or a value beyond 64 bits.
std::optional<uint64_t> ParseCount(std::string_view text);

// A size in bytes: a count, or a count followed by K, M or G (any case,
// 1024, 1024^2 or 1024^3 bytes); nothing for any other text or a size
// beyond 64 bits.
std::optional<uint64_t> ParseByteSize(std::string_view text);

// A port read the same way: the value when it lies in 1 to 65535, else
// kNoPort ("99999" and "-1" name no port; they never wrap to another).
inline constexpr uint16_t kNoPort = 0;
uint16_t ParsePort(std::string_view text);

} // namespace corvane
