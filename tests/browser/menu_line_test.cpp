/*
 * Checks that LineOf gives the same icon, marker, tag, kind and fields for a menu entry whether it
 * is still held as plain fields or has become a full item. Entries go in through AppendFields and
 * stay compact until At asks for one, so the first test has to take its compact line before it
 * calls At. The second test sets pressed flags on full items and reads the changed images back
 * through LineOf.
 */
#include "browser/menu_lines.h"
#include "items/gopher_menu.h"
#include "items/item_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace corvane::test {
namespace {

// Equal pointers settle the case of two missing images, so strcmp runs only when both are there.
// One missing image against a real one counts as different.
bool SameImage(ImageRef a, ImageRef b) {
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

void ExpectSameLine(const MenuLine& a, const MenuLine& b) {
    EXPECT_TRUE(SameImage(a.icon, b.icon))
        << (a.icon ? a.icon : "-") << " / " << (b.icon ? b.icon : "-");
    EXPECT_TRUE(SameImage(a.marker, b.marker))
        << (a.marker ? a.marker : "-") << " / " << (b.marker ? b.marker : "-");
    EXPECT_STREQ(a.tag, b.tag);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.fields.type, b.fields.type);
    EXPECT_EQ(a.fields.displayName, b.fields.displayName);
    EXPECT_EQ(a.fields.selector, b.fields.selector);
}

// A compact entry is drawn exactly as the full item made from it would be,
// without making it.
TEST(MenuLineTest, ACompactLineLooksAsItsFullItem) {
    struct Case {
        char type;
        const char* selector;
        char mark;
        LineKind kind;
    };
    const Case cases[] = {
        {'0', "/t", 0, LineKind::Item},
        {'1', "/d", '+', LineKind::Item},
        {'7', "/s", '?', LineKind::Item},
        {'8', "", 0, LineKind::Item},
        {'T', "", 0, LineKind::Item},
        {'9', "/b", '+', LineKind::Item},
        {'g', "/g", 0, LineKind::Item},
        {'h', "URL:https://x.org/", 0, LineKind::Item},
        {'h', "/URL:https://x.org/", 0, LineKind::Item},
        {'h', "/page.html", 0, LineKind::Item},
        {'i', "", 0, LineKind::Info},
        {'3', "", 0, LineKind::Error},
        {'x', "/unknown", 0, LineKind::Item},
        {'d', "/doc.pdf", 0, LineKind::Item},
        {'\t', "/faq/", 0, LineKind::Info},
        {'\x01', "/a", '+', LineKind::Info},
        {'\x7f', "/a", 0, LineKind::Info},
    };
    for (const Case& c : cases) {
        // The mark is added only when it is set; a 0 would put a NUL character into the trace
        // text.
        SCOPED_TRACE(std::string(1, c.type) + c.selector + (c.mark ? std::string(1, c.mark) : ""));
        CGopherMenu menu;
        ASSERT_TRUE(menu.AppendFields({c.type, "Name", c.selector, "host", 70, c.mark}));
        const MenuLine compact = LineOf(menu, 0);
        // Shows that LineOf itself made no full item. This has to be counted before At(0) below,
        // which makes one; the second LineOf call then describes that item.
        EXPECT_EQ(menu.items.FullItemCount(), 0u);
        EXPECT_EQ(compact.kind, c.kind);
        ASSERT_NE(menu.At(0), nullptr);
        ExpectSameLine(compact, LineOf(menu, 0));
    }
}

TEST(MenuLineTest, AHeldLineShowsItsPressedImages) {
    CGopherMenu menu;
    ASSERT_TRUE(menu.AppendFields({'7', "Ask", "/a", "h", 70, '?'}));
    ASSERT_TRUE(menu.AppendFields({'h', "Web", "URL:https://x.org/", "h", 70, 0}));
    ASSERT_TRUE(menu.AppendFields({'1', "Dir", "/d", "h", 70, '+'}));
    // At hands out the stored item, so a flag set through it is seen by the later LineOf call.
    menu.At(0)->flags |= MarkerPressed;
    menu.At(1)->flags |= IconPressed;
    menu.At(2)->flags |= IconPressed | MarkerPressed;
    EXPECT_STREQ(LineOf(menu, 0).marker, kImageAskPressed);
    EXPECT_STREQ(LineOf(menu, 1).icon, kImageWebLinkPressed);
    EXPECT_STREQ(LineOf(menu, 2).icon, kImageDirectoryPressed);
    EXPECT_STREQ(LineOf(menu, 2).marker, kImagePlusPressed);
    // Past the end: an empty line.
    EXPECT_EQ(LineOf(menu, 3).icon, nullptr);
    EXPECT_EQ(LineOf(menu, -1).fields.displayName, "");
}

} // namespace
} // namespace corvane::test
