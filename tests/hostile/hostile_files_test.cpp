// Settings files written by someone else: a write must never glue a new
// line onto the last one, whatever that line ends with.
#include "platform/ini_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(HostileFiles, WritesAfterALastLineEndingInABareCarriageReturn) {
    struct Case {
        std::string file;
        std::string section;                      // written to
        std::string oldSection, oldKey, oldValue; // must survive
    };
    const Case cases[] = {
        {"[Views]\r\ntext=a\r", "Views", "Views", "text", "a"},
        {"[Views]\r", "Views", "", "", ""},
        {"[Other]\nx=1\r", "Views", "Other", "x", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempHome home;
        home.Write("CORVANE.INI", c.file);
        const std::string ini = home.File("CORVANE.INI");
        ASSERT_TRUE(WriteProfileString(ini, c.section, std::string("New"), std::string("v")));
        EXPECT_EQ(GetProfileString(ini, c.section, "New", "missing"), "v");
        if (!c.oldKey.empty()) {
            EXPECT_EQ(GetProfileString(ini, c.oldSection, c.oldKey, "missing"), c.oldValue);
        }
    }
}

} // namespace
} // namespace corvane::test
