#include "items/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {
namespace {

TEST(Utf8Text, Validity) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    for (const char* bad : {"\xe9", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xc3", "\x80", "\xff"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(Utf8Text, CutsOnACharacterBoundary) {
    const std::string euro = "\xe2\x82\xac"; // three bytes
    const struct {
        std::string bytes;
        size_t limit, kept;
    } cases[] = {
        {"abc", 5, 3},
        {"abcdef", 4, 4},
        {"ab" + euro, 3, 2}, // the euro straddles the limit
        {"ab" + euro, 5, 5}, // ends exactly at the limit
        {"ab" + euro + "x", 4, 2},
        {"ab\xe9"
         "cdef",
         3, 3}, // Latin-1: cut where the limit falls
        {"ab\xe2\x82"
         "xyz",
         3, 3}, // a broken sequence is not UTF-8
        // Cut short by the end of the bytes: the start of a character only
        // when its bytes so far can begin one.
        {"ab\xf0\x9f", 3, 2},
        {"ab\xf4\x98", 3, 3}, // past U+10FFFF
        {"ab\xe0\x80", 3, 3}, // overlong
        {"ab\xed\xa0", 3, 3}, // a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutOnCharacter(c.bytes, c.limit), c.kept) << c.bytes << " " << c.limit;
}

TEST(Utf8Text, EachNameDecodedOnItsOwn) {
    EXPECT_EQ(DecodeName("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(DecodeName("caf\xe9"), u"caf\u00e9"); // Latin-1
    EXPECT_EQ(DecodeName("\xc3\xa9\xe9"), u"\u00c3\u00a9\u00e9");
    EXPECT_EQ(DecodeName("\xf0\x9f\x98\x80"), u"\U0001F600");
}

} // namespace
} // namespace corvane::test
