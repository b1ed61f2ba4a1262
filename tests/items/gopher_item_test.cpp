/*
 * Fixes what callers see of a menu item: the class, tag and images chosen by its type character,
 * its Gopher+ flags and markers, and how it is compared, cloned, shown and archived. Items are
 * made by CreateItem or directly by a kind's constructor, changed through their fields and
 * attribute part, then read back. The attribute part comes into being on a call of Attributes(),
 * while AttributesOrEmpty() reads without making it. After views are added, MarkAttributesFetched
 * brings the flags and markers into line with them. Each test builds its own items, so the order
 * of the tests does not matter.
 */
#include "items/byte_stream.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "items/item_images.h"
#include "support/scripted_desktop.h"

#include <cstring>
#include <gtest/gtest.h>
#include <typeindex>

namespace corvane {
namespace {

// Gives a missing image the text "(none)", so the tables can expect it like a name and no null
// pointer reaches std::string.
std::string Name(ImageRef image) {
    return image ? image : "(none)";
}

// Many characters share the document class and differ in tag and images alone. A character without
// a meaning of its own, such as 'h' or 'G', still gives a document that can be saved, with the
// unknown tag. The tag does not decide IsTextKind: 'M' has the same "<txt> " as '0' but is not a
// text kind.
TEST(GopherItem, KindTableByTypeCharacter) {
    // std::type_index is used because a std::type_info cannot be copied into the table's rows.
    const std::type_index doc = typeid(CGopherDocItem), dir = typeid(CGopherDirItem),
                          index = typeid(CGopherIndexItem), telnet = typeid(CGopherTelnetItem),
                          tn3270 = typeid(CGopherTn3270Item);
    struct Case {
        char type;
        std::type_index kind;
        const char* tag;
        const char* icon;
        const char* iconPressed;
        bool menu, save, text;
    } cases[] = {
        {'0', doc, "<txt> ", "text", "textd", false, true, true},
        {'1', dir, ">>> ", "directory", "directoryd", true, false, false},
        {'2', doc, "<cso> ", "cso", "csod", false, true, false},
        {'4', doc, "<bin> ", "file", "filed", false, true, false},
        {'5', doc, "<bin> ", "file", "filed", false, true, false},
        {'6', doc, "<bin> ", "file", "filed", false, true, false},
        {'7', index, "<idx> ", "index", "indexd", true, false, false},
        {'8', telnet, "<tel> ", "telnet", "telnetd", false, false, false},
        {'9', doc, "<bin> ", "file", "filed", false, true, false},
        {':', doc, "<img> ", "image", "imaged", false, true, false},
        {';', doc, "<img> ", "movie", "movied", false, true, false},
        {'<', doc, "<snd> ", "sound", "soundd", false, true, false},
        {'I', doc, "<img> ", "image", "imaged", false, true, false},
        {'M', doc, "<txt> ", "text", "textd", false, true, false},
        {'T', tn3270, "<tn3> ", "telnet3270", "telnet3270d", false, false, false},
        {'g', doc, "<img> ", "image", "imaged", false, true, false},
        {'s', doc, "<snd> ", "sound", "soundd", false, true, false},
        {'3', doc, "<?} ", "unknown", "unknownd", false, true, false},
        {'+', doc, "<?} ", "unknown", "unknownd", false, true, false},
        {'i', doc, "<?} ", "unknown", "unknownd", false, true, false},
        {'h', doc, "<?} ", "unknown", "unknownd", false, true, false},
        {'G', doc, "<?} ", "unknown", "unknownd", false, true, false}, // case matters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type);
        // The blank mark asks for no Gopher+, which is why the markers are expected to be null and
        // the flags 0 below. Port 7070 shows that the given port is kept, not replaced by the
        // usual 70.
        auto item = CreateItem(c.type, "Name", 7070, "host.example", "sel/x", ' ');
        ASSERT_TRUE(item);
        // typeid applied to a reference to a polymorphic object yields the class it was created
        // as, which is what the table's kind column holds.
        const CGopherItem& made = *item;
        EXPECT_EQ(std::type_index(typeid(made)), c.kind);
        EXPECT_EQ(item->type, c.type);
        EXPECT_EQ(item->displayName, "Name");
        EXPECT_EQ(item->port, 7070);
        EXPECT_EQ(item->host, "host.example");
        EXPECT_EQ(item->selector, "sel/x");
        EXPECT_STREQ(item->tag, c.tag);
        EXPECT_EQ(Name(item->GetIcon()), c.icon);
        EXPECT_EQ(Name(item->GetIconPressed()), c.iconPressed);
        EXPECT_EQ(item->GetMarker(), nullptr);
        EXPECT_EQ(item->GetMarkerPressed(), nullptr);
        EXPECT_EQ(item->flags, 0);
        EXPECT_EQ(item->IsMenuKind(), c.menu);
        EXPECT_EQ(item->CanSaveToFile(), c.save);
        EXPECT_EQ(item->IsTextKind(), c.text);
        // The class name is the same for all these kinds, so it cannot be used to tell them apart;
        // typeid does that above.
        EXPECT_STREQ(item->RuntimeClassName(), "CGopherItem");
    }
}

TEST(GopherItem, ImagesAreTheSharedNamedOnes) {
    auto item = CreateItem('0', "a", 70, "h", "", '?');
    // Compared with the shared constants themselves, where the table above compares names.
    EXPECT_EQ(item->icon, kImageText);
    EXPECT_EQ(item->marker, kImagePlus);
    // Every image name is distinct, so the GUI can load each once.
    for (int i = 0; i < kItemImageCount; ++i)
        for (int j = i + 1; j < kItemImageCount; ++j)
            EXPECT_STRNE(kItemImageNames[i], kItemImageNames[j]);
}

// Both '+' and '?' make a Gopher+ item with the plus marker, and '?' adds HasAsk. Other marks,
// here '!' and a zero character, are ignored and still give a plain item.
TEST(GopherItem, CreateItemAppliesTheGopherPlusMark) {
    struct Case {
        char mark;
        uint16_t flags;
        const char* marker;
        const char* markerPressed;
    } cases[] = {
        {'+', GopherPlus, "plus", "plusd"},
        {'?', GopherPlus | HasAsk, "plus", "plusd"},
        {'!', 0, "(none)", "(none)"},
        {'\0', 0, "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mark ") + c.mark);
        // A new menu for each case, so one added item must bring both Count and changeCount to
        // exactly 1.
        CGopherMenu menu;
        // With a menu given, the item is appended to it and the returned pointer refers to the
        // menu's own entry, so it must not be deleted here.
        CGopherItem* item = CreateItem('1', "Dir", 70, "h", "/d", c.mark, &menu);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(menu.Count(), 1);
        EXPECT_EQ(menu.At(0), item);
        EXPECT_EQ(menu.changeCount, 1);
        EXPECT_EQ(item->flags, c.flags);
        EXPECT_EQ(Name(item->marker), c.marker);
        EXPECT_EQ(Name(item->markerPressed), c.markerPressed);
    }
    // No menu: the caller owns the item.
    std::unique_ptr<CGopherItem> free(CreateItem('0', "x", 70, "h", "", '+', nullptr));
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->Has(GopherPlus));
}

TEST(GopherItem, MarkersFollowPlusAndAttributes) {
    CGopherDocItem item('0', "a", 70, "h", "s");
    item.marker = kImageCso; // a marker already set is kept
    // The two markers are filled separately: the one already set stays, while the pressed one,
    // still unset, becomes the plus image.
    item.MarkGopherPlus();
    EXPECT_EQ(item.marker, kImageCso);
    EXPECT_EQ(item.markerPressed, kImagePlusPressed);

    // Adding a view changes the list but no flag; HasViews appears with the next
    // MarkAttributesFetched.
    item.Attributes().views.push_back({"text/plain", "En_US", "<2K>", "English", 2048});
    // Unlike MarkGopherPlus, this replaces a marker that is already set, so the views image takes
    // the place of kImageCso.
    item.MarkAttributesFetched();
    EXPECT_EQ(item.flags, GopherPlus | AttributesFetched | HasViews);
    EXPECT_EQ(item.marker, kImageViews);
    EXPECT_EQ(item.markerPressed, kImageViewsPressed);

    item.ClearViews();
    // With no views left, HasViews is gone and both markers end up null. The plus images do not
    // come back, although GopherPlus itself stays set.
    item.MarkAttributesFetched();
    EXPECT_EQ(item.flags, GopherPlus | AttributesFetched);
    EXPECT_EQ(item.marker, nullptr);
    EXPECT_EQ(item.markerPressed, nullptr);
}

TEST(GopherItem, IndexItemSplitsSearchWordsFromTheSelector) {
    // The tab divides the one string: "search" stays as the selector and "gopher clients" becomes
    // the search words.
    CGopherIndexItem split("Find", 70, "h", "search\tgopher clients");
    EXPECT_EQ(split.selector, "search");
    EXPECT_EQ(split.searchWords, "gopher clients");

    CGopherIndexItem whole("Find", 70, "h", "search");
    EXPECT_EQ(whole.selector, "search");
    EXPECT_EQ(whole.searchWords, "");
    // Name, port, host and selector are equal here, so the search words alone make the difference.
    // Both directions are checked because the comparison has to be symmetric.
    EXPECT_FALSE(split.IsSameItem(whole));
    EXPECT_FALSE(whole.IsSameItem(split));

    const std::string words = "other";
    // Words passed in win over those after the tab. The selector is still cut at the tab, so
    // "a\tb" is dropped, not joined to "other".
    CGopherIndexItem given("Find", 70, "h", "search\ta\tb", &words);
    EXPECT_EQ(given.selector, "search");
    EXPECT_EQ(given.searchWords, "other");

    CGopherIndexItem later("Find", 70, "h", "search\ta\tb");
    EXPECT_EQ(later.searchWords, "a\tb"); // only the first tab splits
}

// Each row after the first changes a single field, so a wrong result points at the field that was
// not compared. Nothing is trimmed or folded: a trailing blank in the name or a small letter in
// the host makes another item.
TEST(GopherItem, IsSameItemComparesExactly) {
    CGopherDocItem base('0', "About", 70, "Host.example", "0/about");
    struct Case {
        const char* what;
        char type;
        const char* name;
        uint16_t port;
        const char* host;
        const char* selector;
        bool same;
    } cases[] = {
        {"equal", '0', "About", 70, "Host.example", "0/about", true},
        {"type", '4', "About", 70, "Host.example", "0/about", false},
        {"name", '0', "About ", 70, "Host.example", "0/about", false},
        {"port", '0', "About", 71, "Host.example", "0/about", false},
        {"host case", '0', "About", 70, "host.example", "0/about", false},
        {"selector", '0', "About", 70, "Host.example", "0/About", false},
    };
    for (const Case& c : cases) {
        CGopherDocItem other(c.type, c.name, c.port, c.host, c.selector);
        EXPECT_EQ(base.IsSameItem(other), c.same) << c.what;
    }
    // Flags, tags and attributes do not count.
    CGopherDocItem plus('0', "About", 70, "Host.example", "0/about");
    plus.MarkGopherPlus();
    plus.Attributes().abstractText = "text";
    EXPECT_TRUE(base.IsSameItem(plus));
}

TEST(GopherItem, CloneIsDeepButSharesAbstractAndAdminItems) {
    const std::string words = "words";
    CGopherIndexItem item("Find", 7070, "h", "sel", &words);
    item.MarkGopherPlus();
    // The pressed bits are set as well, so the comparison of flags below shows that a clone takes
    // over the momentary state too.
    item.flags |= IconPressed | MarkerPressed;
    // Replaces the normal icon and leaves the pressed one of the index kind. A clone that chose
    // its images again from the type character would lose this mix, so they must be copied one by
    // one.
    item.SetIcon(kImageDirectory);
    item.Attributes().abstractText = "abstract";
    item.Attributes().adminText = "admin";
    item.Attributes().abstractItem = std::make_shared<CGopherDirItem>("A", 70, "a", "");
    item.Attributes().adminItem = std::make_shared<CGopherDirItem>("B", 70, "b", "");
    // The sizes are set by hand to match their labels, nothing parses them here: "<1K>" is 1024
    // bytes and "<9K>" is 9 * 1024 = 9216.
    item.Attributes().views.push_back({"text/plain", "En_US", "<1K>", "English", 1024});
    item.Attributes().views.push_back({"application/postscript", "", "<9K>", "", 9216});
    item.Attributes().askBlock.push_back({"Name?", "", "Fred", 1, 100});

    std::unique_ptr<CGopherItem> clone = item.Clone();
    ASSERT_TRUE(clone);
    // Search words belong to the index class, so the copy is viewed as one; a clone cut down to
    // the base class would give null here. The unique_ptr keeps ownership.
    auto* copy = dynamic_cast<CGopherIndexItem*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsSameItem(item));
    EXPECT_EQ(copy->searchWords, "words");
    EXPECT_STREQ(copy->tag, "<idx> ");
    EXPECT_EQ(copy->flags, item.flags);
    EXPECT_EQ(copy->icon, kImageDirectory);
    EXPECT_EQ(copy->iconPressed, kImageIndexPressed);
    EXPECT_EQ(copy->marker, kImagePlus);
    EXPECT_EQ(copy->markerPressed, kImagePlusPressed);
    EXPECT_EQ(copy->AttributesOrEmpty().abstractText, "abstract");
    EXPECT_EQ(copy->AttributesOrEmpty().adminText, "admin");
    // Compares the shared pointers, so the clone must refer to the very same item and not to an
    // equal copy.
    EXPECT_EQ(copy->AttributesOrEmpty().abstractItem, item.AttributesOrEmpty().abstractItem);
    EXPECT_EQ(copy->AttributesOrEmpty().adminItem, item.AttributesOrEmpty().adminItem);
    ASSERT_EQ(copy->AttributesOrEmpty().views.size(), 2u);
    EXPECT_EQ(copy->AttributesOrEmpty().views[1].viewType, "application/postscript");
    EXPECT_EQ(copy->AttributesOrEmpty().views[1].sizeBytes, 9216);
    ASSERT_EQ(copy->AttributesOrEmpty().askBlock.size(), 1u);
    EXPECT_EQ(copy->AttributesOrEmpty().askBlock[0].defaultText, "Fred");
    EXPECT_EQ(copy->AttributesOrEmpty().askBlock[0].controlId, 100);

    // Emptying and renaming the copy must leave the original alone, which holds if the lists and
    // strings are copies. A change made through abstractItem or adminItem would be seen by both.
    copy->ClearViews();
    copy->ClearAskBlock();
    copy->displayName = "changed";
    EXPECT_EQ(item.AttributesOrEmpty().views.size(), 2u);
    EXPECT_EQ(item.AttributesOrEmpty().askBlock.size(), 1u);
    EXPECT_EQ(item.displayName, "Find");

    // Every kind clones into its own kind.
    for (char type : {'0', '1', '7', '8', 'T', 'I'}) {
        auto original = CreateItem(type, "n", 70, "h", "s", 0);
        auto again = original->Clone();
        const CGopherItem &a = *original, &b = *again;
        EXPECT_EQ(std::type_index(typeid(b)), std::type_index(typeid(a))) << type;
        EXPECT_TRUE(again->IsSameItem(*original)) << type;
    }
}

// Reading, clearing, marking as fetched and cloning must all work on an item without the attribute
// part and leave it without one. Attributes() creates it, so code that merely looks should use
// AttributesOrEmpty().
TEST(GopherItem, OnlyWritersMakeTheAttributePart) {
    auto item = CreateItem('0', "n", 70, "h", "s", '+');
    EXPECT_TRUE(item->AttributesOrEmpty().views.empty());
    EXPECT_EQ(item->AttributesOrEmpty().adminItem, nullptr);
    item->ClearViews();
    item->ClearAskBlock();
    item->MarkAttributesFetched();
    EXPECT_FALSE(item->Has(HasViews));
    EXPECT_FALSE(item->HasAttributes());
    EXPECT_FALSE(item->Clone()->HasAttributes());

    item->Attributes().adminText = "admin";
    EXPECT_TRUE(item->HasAttributes());
    EXPECT_EQ(item->Clone()->AttributesOrEmpty().adminText, "admin");
}

// The rows include both ends of the port range, 0 and 65535, and an empty selector, whose label
// and tab are still written.
TEST(GopherItem, ShowInfoNamesTheFields) {
    struct Case {
        CGopherDocItem item;
        const char* caption;
        const char* text;
    } cases[] = {
        {{'0', "About", 70, "10.1.2.3", "0/about"},
         "Info on About",
         "Type:\t0\nHost:\t10.1.2.3\nPort:\t70\nSelector:\t0/about"},
        {{'I', "Pic", 0, "h", ""}, "Info on Pic", "Type:\tI\nHost:\th\nPort:\t0\nSelector:\t"},
        {{'9', "Big", 65535, "h", "x"},
         "Info on Big",
         "Type:\t9\nHost:\th\nPort:\t65535\nSelector:\tx"},
    };
    for (const Case& c : cases) {
        // One desktop for each case, so its list holds just the box raised by this ShowInfo.
        test::ScriptedDesktop desktop;
        c.item.ShowInfo();
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, c.caption);
        EXPECT_EQ(desktop.boxes[0].text, c.text);
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Information);
        EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::Ok);
    }
}

TEST(GopherItem, ArchiveTransferWritesTheFiveFields) {
    // The two bytes of port 0x1234 differ, so the byte order shows: the low byte 0x34 is written
    // first.
    CGopherDirItem item("Main", 0x1234, "h1", "/s");
    ByteStream stream;
    item.ArchiveTransfer(stream);
    // The order is type, name, port, host, selector. Each string has a four-byte length, low byte
    // first, and no terminator. The size is passed because the literal contains zero bytes, at
    // which a plain conversion would stop: 1 for the type, 4 + 4 for "Main", 2 for the port and 4
    // + 2 each for "h1" and "/s" make 23.
    const std::string expected("1"
                               "\x04\0\0\0Main"
                               "\x34\x12"
                               "\x02\0\0\0h1"
                               "\x02\0\0\0/s",
                               1 + 8 + 2 + 6 + 6);
    EXPECT_EQ(stream.Bytes(), expected);
}

} // namespace
} // namespace corvane
