/*
 * Checks the number readers against tables of text and expected value. The ParseDecimal family and
 * ParsePort are lenient and stop at the first character that does not belong, while ParseByteSize
 * and ParseCount refuse the whole text for one stray character.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ParseDecimal, ReadsLikeTheProfileReader) {
    // Leading blanks and one sign are taken, then digits up to the first other character. No digit
    // right after the sign gives 0, as in " - 3", and a value out of range stops at the nearest
    // limit.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"70", 70},
        {"70a", 70},
        {"  \t12", 12},
        {"-5", -5},
        {"+12", 12},
        {"", 0},
        {"x1", 0},
        {" - 3", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    // The same rules over 64 bits.
    EXPECT_EQ(ParseDecimal64(" +4611686018427387904x"), int64_t{1} << 62);
    // This one is cut to 2147483647 by the 32-bit reader above.
    EXPECT_EQ(ParseDecimal64("99999999999"), 99999999999);
    EXPECT_EQ(ParseDecimal64("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(ParseDecimal64("-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(ParseDecimal64("x"), 0);
}

TEST(ParseDecimal16, KeepsSixteenBits) {
    EXPECT_EQ(ParseDecimal16("70"), 70);
    // 65536 is 0x10000, whose low 16 bits are 0; 65535 is 0xFFFF, which reads as -1 in a signed
    // 16-bit value.
    EXPECT_EQ(ParseDecimal16("65536"), 0);
    EXPECT_EQ(ParseDecimal16("65535"), -1);
}

TEST(ParsePort, OutsideOneTo65535IsNoPort) {
    // The range is judged before the value is narrowed: 99999 cut to 16 bits would be 34463, a
    // valid port.
    struct Case {
        const char* text;
        uint16_t port;
    } cases[] = {
        {"70", 70},         {" +7070x", 7070},  {"65535", 65535},         {"1", 1},
        {"65536", kNoPort}, {"99999", kNoPort}, {"0", kNoPort},           {"-1", kNoPort},
        {"", kNoPort},      {"x", kNoPort},     {"99999999999", kNoPort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePort(c.text), c.port) << c.text;
}

// Sizes are digits and one binary suffix, nothing else; what does not fit
// 64 bits is no size.
TEST(ParseByteSize, DigitsAndOneSuffix) {
    // The optional keeps a size of 0 apart from no size. 17179869184G is 2^34 times 2^30, so 2^64,
    // one more than fits.
    const struct {
        const char* text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"0", 0},
        {"123", 123},
        {" 9 ", 9},
        {"1k", 1024},
        {"1K", 1024},
        {"3M", 3u << 20},
        {"4G", uint64_t{4} << 30},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"17179869184G", std::nullopt},
        {"", std::nullopt},
        {"K", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5M", std::nullopt},
        {"1KB", std::nullopt},
        {"1T", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseByteSize(c.text), c.bytes) << c.text;
    EXPECT_EQ(ParseCount("42"), 42u);
    EXPECT_FALSE(ParseCount("42K"));
}

} // namespace
} // namespace corvane
