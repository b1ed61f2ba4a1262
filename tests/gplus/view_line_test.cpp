/*
 * Checks how one line of a view list becomes a view type, a language code with its display name,
 * and a size in bytes. Splitting a line also fills in the results of the language lookup and the
 * size conversion, which the later tests exercise alone with harder input. Display names come from
 * CORVANE.INI in a temporary home, which must be written before the lookup.
 */
#include "gplus/view_line.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ViewLine, SplitsTypeLanguageAndSize) {
    test::TempHome home;
    // Only En_US has a name here, so the De_DE row shows the fallback: the code serves as its own
    // display name.
    home.Write("CORVANE.INI", "[Languages]\nEn_US=English\n");
    struct Case {
        const char* line;
        const char* viewType;
        const char* language;
        const char* sizeText;
        const char* languageName;
        int32_t sizeBytes;
    } cases[] = {
        {"text/plain En_US: <12K>", "text/plain", "En_US", "<12K>", "English", 12288},
        {"  application/postscript   En_US:   <100K>  ", "application/postscript", "En_US",
         "<100K>", "English", 102400},
        // No language: the colon follows the view type.
        {"text/plain: <12K>", "text/plain", "", "<12K>", "", 12288},
        {"application/gopher+-menu:", "application/gopher+-menu", "", "", "", 0},
        {"text/plain De_DE: <1k>", "text/plain", "De_DE", "<1k>", "De_DE", 1024},
        // Language without a colon runs to the end.
        {"text/plain En_US", "text/plain", "En_US", "", "English", 0},
        {"", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CGopherView view = SplitViewLine(c.line);
        EXPECT_EQ(view.viewType, c.viewType);
        EXPECT_EQ(view.language, c.language);
        EXPECT_EQ(view.sizeText, c.sizeText);
        EXPECT_EQ(view.languageName, c.languageName);
        EXPECT_EQ(view.sizeBytes, c.sizeBytes);
    }
}

// A size needs the opening "<" but not the closing ">": "12K" gives 0, "<12" gives 12. In
// "<1.25K>" the 25 counts as tenths, so 1 + 2.5 = 3.5 and 3.5 * 1024 = 3584. An unknown unit
// letter leaves the number unscaled. "<2G>" is 2147483648, one above the 32-bit limit, and so
// becomes 2147483647.
TEST(ViewLine, SizeBytes) {
    struct Case {
        const char* text;
        int32_t bytes;
    } cases[] = {
        {"<1.5K>", 1536},
        {"<1.25K>", 3584}, // the fraction's digits form one number of tenths
        {"<2M>", 2097152},
        {"<1g>", 1073741824},
        {"<12>", 12},
        {"<12", 12},
        {"12K", 0},
        {"", 0},
        {"<0k>", 0},
        {" < 3 . 5 k >", 3584},
        {"<7x>", 7},
        {"<K>", 0},
        // Beyond 32 bits the value saturates.
        {"<2G>", 2147483647},
        {"<99999999999999999999G>", 2147483647},
        {"<1.99999999999999999G>", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SizeBytesOf(c.text), c.bytes);
    }
}

TEST(ViewLine, LanguageNameIsCutTo49Characters) {
    test::TempHome home;
    const std::string longName(60, 'n');
    // Sixty characters exceed the limit of 49, so the cut shows. An entry with an empty value
    // counts as no name, and the code is returned.
    home.Write("CORVANE.INI", "[Languages]\nXx=" + longName + "\nEmpty=\n");
    EXPECT_EQ(LanguageNameOf("Xx"), std::string(49, 'n'));
    EXPECT_EQ(LanguageNameOf("xX"), std::string(49, 'n')); // keys match without case
    EXPECT_EQ(LanguageNameOf("Empty"), "Empty");
    EXPECT_EQ(LanguageNameOf("Fr_FR"), "Fr_FR");
}

} // namespace
} // namespace corvane
