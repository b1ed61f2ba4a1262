/*
 * Checks the words that describe a menu line: its kind, then a form or Gopher+ note if it has a
 * mark. Descriptions are read from lines in their compact form and again after the full item has
 * been made, and both must agree. A last test runs them through an installed catalogue.
 */
#include "browser/line_description.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {
namespace {

TEST(LineDescriptionTest, EachKindIsNamedAsAReaderAnnouncesIt) {
    struct Case {
        char type;
        const char* selector;
        char mark;
        const char* kind;
        bool staticText;
    };
    // Type 'h' is decided by its selector: an address after "URL:" is a web link and is named in
    // full, any other selector is a web page.
    const Case cases[] = {
        {'1', "/d", 0, "directory", false},
        {'0', "/t", 0, "text document", false},
        {'7', "/s", 0, "search", false},
        {'h', "URL:https://x.org/a", 0, "web link https://x.org/a", false},
        {'h', "/URL:gemini://g.org/", 0, "web link gemini://g.org/", false},
        {'h', "/page.html", 0, "web page", false},
        {'i', "", 0, "information", true},
        {'3', "", 0, "error", true},
        {'\t', "/x", 0, "information", true},
        {'1', "/d", '+', "directory, Gopher+ views available", false},
        {'0', "/f", '?', "text document, form", false},
        {'8', "", 0, "telnet session", false},
        {'g', "/g", 0, "image", false},
        {'x', "/u", 0, "item of unknown kind", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + c.selector);
        CGopherMenu menu;
        ASSERT_TRUE(menu.AppendFields({c.type, "Name", c.selector, "host", 70, c.mark}));
        const MenuLine compact = LineOf(menu, 0);
        EXPECT_EQ(LineKindDescription(compact), c.kind);
        EXPECT_EQ(IsStaticTextLine(compact), c.staticText);
        // The full item made from the entry reads the same.
        menu.items.At(0);
        EXPECT_EQ(LineKindDescription(LineOf(menu, 0)), c.kind);
    }
}

TEST(LineDescriptionTest, TheInstalledCatalogueTranslatesEachWord) {
    // The lookup is asked for each part, not for the joined text, so kind and note are translated
    // separately and the comma is added afterwards.
    InstallCatalogue([](const char* english) -> std::string {
        const std::string key = english;
        if (key == "directory")
            return "Verzeichnis";
        if (key == "Gopher+ views available")
            return "Gopher+-Ansichten";
        return "";
    });
    CGopherMenu menu;
    ASSERT_TRUE(menu.AppendFields({'1', "Name", "/d", "host", 70, '+'}));
    ASSERT_TRUE(menu.AppendFields({'0', "Name", "/t", "host", 70, 0}));
    EXPECT_EQ(LineKindDescription(LineOf(menu, 0)), "Verzeichnis, Gopher+-Ansichten");
    EXPECT_EQ(LineKindDescription(LineOf(menu, 1)), "text document"); // untranslated: English
    // The catalogue is shared by the whole process, so it is removed again for later tests. The
    // same line then reads in English, which shows that descriptions are not stored.
    InstallCatalogue(nullptr);
    EXPECT_EQ(LineKindDescription(LineOf(menu, 0)), "directory, Gopher+ views available");
}

} // namespace
} // namespace corvane::test
