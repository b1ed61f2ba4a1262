/*
 * Checks how numbered parts are put into a message, first with the English pattern alone and then
 * with a translation that swaps the parts.
 */
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {
namespace {

// Stands in for a translation with one known message; for other texts CatalogueText falls back to
// the English.
std::string Reordering(const char* english) {
    if (std::string(english) == "The port given for %1 is %2")
        return "%2 ist der Port von %1";
    return "";
}

TEST(CatalogueTest, FormatPutsEachPartInOnceAndKeepsTheEnglishWithoutALookup) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> parts;
        const char* expected;
    };
    // A percent sign without a matching part stays as written, be it "% ", a final "%" or %3 with
    // one part given.
    const Case cases[] = {
        {"Could not write file: %1", {"/tmp/a"}, "Could not write file: /tmp/a"},
        {"%1 and %2", {"%2", "x"}, "%2 and x"}, // a part's own %2 stays
        {"100% of %1", {"it"}, "100% of it"},
        {"missing %3", {"a"}, "missing %3"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueFormat(c.pattern, c.parts), c.expected) << c.pattern;
}

TEST(CatalogueTest, ATranslationMayOrderThePartsItsOwnWay) {
    InstallCatalogue(Reordering);
    EXPECT_EQ(CatalogueFormat("The port given for %1 is %2", {"host", "99999"}),
              "99999 ist der Port von host");
    EXPECT_EQ(CatalogueText("untranslated"), "untranslated");
    // The lookup is shared state, so it is taken out again; the same call then gives English.
    InstallCatalogue(nullptr);
    EXPECT_EQ(CatalogueFormat("The port given for %1 is %2", {"host", "99999"}),
              "The port given for host is 99999");
}

} // namespace
} // namespace corvane::test
