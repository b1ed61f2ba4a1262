#include "platform/decimal.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ParseDecimal, ReadsLikeTheProfileReader) {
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
}

TEST(ParseDecimal16, KeepsSixteenBits) {
    EXPECT_EQ(ParseDecimal16("70"), 70);
    EXPECT_EQ(ParseDecimal16("65536"), 0);
    EXPECT_EQ(ParseDecimal16("65535"), -1);
}

TEST(ParsePort, OutsideOneTo65535IsNoPort) {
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

} // namespace
} // namespace corvane
