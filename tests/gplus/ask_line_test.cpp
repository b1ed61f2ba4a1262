/*
 * Checks how one line of an ASK block is split into keyword, prompt and default text, and which
 * lines are turned away with kind 0.
 */
#include "gplus/ask_line.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Case and leading blanks do not matter to the keyword. The prompt keeps the blank after the
// colon, and the default is everything past the first tab, later tabs included.
TEST(AskLine, KeywordsPromptsAndDefaults) {
    struct Case {
        const char* line;
        int16_t kind;
        const char* prompt;
        const char* defaultText;
    } cases[] = {
        {"Ask: Your name?", 1, " Your name?", ""},
        {"ASKF: File?\tdefault.txt", 2, " File?", "default.txt"},
        {"Choose: Format?\tText\tPostScript", 3, " Format?", "Text\tPostScript"},
        {"choosef: Local file", 4, " Local file", ""},
        {"Note: Read this", 5, " Read this", ""},
        {"Select: Send copy?\t1", 8, " Send copy?", "1"},
        {"AskP: Password", 9, " Password", ""},
        {"AskL: Comments\t", 10, " Comments", ""},
        {"  \t Ask:x", 1, "x", ""},
        {"Ask:", 1, "", ""},
        {"Ask : Not a keyword", 0, "", ""},
        {"Asks: unknown", 0, "", ""},
        {"no colon here", 0, "", ""},
        {"", 0, "", ""},
        {"   ", 0, "", ""},
        {"Ask\tx: y", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CGopherAskItem item = ParseAskLine(c.line);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.prompt, c.prompt);
        EXPECT_EQ(item.defaultText, c.defaultText);
        EXPECT_EQ(item.answer, "");
        EXPECT_EQ(item.controlId, -1);
    }
}

TEST(AskLine, KeywordWithEmbeddedNulIsNoKeyword) {
    // The explicit length keeps the bytes behind the NUL; without it the string would end at "ask"
    // and have no colon to test.
    const std::string line("ask\0x: y", 8);
    EXPECT_EQ(ParseAskLine(line).kind, 0);
}

} // namespace
} // namespace corvane
