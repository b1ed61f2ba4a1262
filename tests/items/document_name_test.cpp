/*
 * Checks the file name DocumentFileName takes from an item's selector when the selector is longer
 * than a name may be. A table pairs each selector with its expected name. The leading slash is not
 * part of the name, so it uses none of the 200 bytes.
 */
#include "items/document_name.h"
#include "items/gopher_item.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::string Repeated(char c, size_t n) {
    return std::string(n, c);
}

// Save names are cut at 200 bytes on a character boundary, and a blank or
// dot the cut bares goes too.
TEST(DocumentName, LongNamesAreCutOnACharacterWithoutTrailingBlanks) {
    const std::string e = "\xc3\xa9";        // U+00E9, two bytes
    const std::string euro = "\xe2\x82\xac"; // U+20AC, three bytes
    // With 199 letters before it, a two-byte character would fill bytes 200 and 201, so the name
    // stops at 199. After 195 letters, "x . ." ends exactly at byte 200; the blanks and dots are
    // then stripped back to the x.
    const struct {
        const char* what;
        std::string selector;
        std::string name;
    } cases[] = {
        {"exactly the limit", "/" + Repeated('a', 200), Repeated('a', 200)},
        {"ASCII beyond it", "/" + Repeated('a', 250), Repeated('a', 200)},
        {"a two-byte character across it", "/" + Repeated('a', 199) + e + "b", Repeated('a', 199)},
        {"a three-byte character across it", "/" + Repeated('a', 198) + euro, Repeated('a', 198)},
        {"a blank before the cut", "/" + Repeated('a', 198) + " " + e + e, Repeated('a', 198)},
        {"blanks and dots at the cut", "/" + Repeated('a', 195) + "x . ." + Repeated('b', 9),
         Repeated('a', 195) + "x"},
        {"dots bared by the cut", "/" + Repeated('a', 190) + Repeated('.', 10) + "x",
         Repeated('a', 190)},
        {"Latin-1 is cut where the limit falls", "/" + Repeated('\xe9', 250),
         Repeated('\xe9', 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CGopherDocItem item('0', "name", 70, "h", c.selector);
        EXPECT_EQ(DocumentFileName(item), c.name);
    }
}

} // namespace
} // namespace corvane
