/*
 * Exercises the two containers for gopher items: the menu, which counts its changes and carries a
 * source item, title and file name, and the list, which can hold an entry as bare fields until its
 * item is asked for. Two small helpers make an item from a name and join a menu's names, so one
 * comparison covers content and order. Items go in as unique pointers, and one that is detached,
 * replaced or turned down by Replace can come back to the caller. The last tests grow lists to
 * hundreds of thousands of entries, once in a child process with little address space.
 */
#include "items/gopher_menu.h"

#include <typeinfo>

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

// The name also serves as the selector, without a leading slash; GrowAndCheck relies on this to
// tell these items from the ones it adds as fields.
std::unique_ptr<CGopherItem> Doc(const char* name) {
    return CreateItem('0', name, 70, "h", name, 0);
}

std::string Names(const CGopherMenu& menu) {
    std::string names;
    for (int i = 0; i < menu.Count(); ++i)
        names += (i ? "," : "") + menu.At(i)->displayName;
    return names;
}

TEST(GopherMenu, EveryChangeRaisesChangeCount) {
    CGopherMenu menu;
    EXPECT_EQ(menu.Count(), 0);
    EXPECT_EQ(menu.changeCount, 0);
    EXPECT_EQ(menu.sourceItem, nullptr);

    menu.Append(Doc("b"));
    menu.Append(Doc("c"));
    menu.InsertFront(Doc("a"));
    EXPECT_EQ(Names(menu), "a,b,c");
    // One step for each of the three insertions, whichever end they go to.
    EXPECT_EQ(menu.changeCount, 3);

    std::unique_ptr<CGopherItem> old;
    EXPECT_TRUE(menu.Replace(1, Doc("B"), &old));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->displayName, "b"); // handed back, not deleted
    EXPECT_EQ(Names(menu), "a,B,c");
    EXPECT_EQ(menu.changeCount, 4);

    std::unique_ptr<CGopherItem> detached = menu.DetachAt(0);
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->displayName, "a");
    // Detaching "a" moved the rest down, so index 1 is now "c". The detach and the removal each
    // count once, taking the counter from 4 to 6.
    EXPECT_TRUE(menu.RemoveAt(1));
    EXPECT_EQ(Names(menu), "B");
    EXPECT_EQ(menu.changeCount, 6);
}

TEST(GopherMenu, MissingIndexesChangeNothing) {
    CGopherMenu menu;
    menu.Append(Doc("a"));
    // With one item in the menu, 1 is the first index past the end; -1 and 1000 lie outside on
    // either side.
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(menu.At(index), nullptr);
        std::unique_ptr<CGopherItem> back;
        EXPECT_FALSE(menu.Replace(index, Doc("x"), &back));
        ASSERT_TRUE(back); // the offered item is not lost
        EXPECT_EQ(back->displayName, "x");
        EXPECT_FALSE(menu.RemoveAt(index));
        EXPECT_EQ(menu.DetachAt(index), nullptr);
    }
    // Index 0 exists here, so it is the null item that is refused. None of the refused calls may
    // count as a change: the counter stays at 1 from the single Append.
    EXPECT_FALSE(menu.Replace(0, nullptr));
    EXPECT_EQ(menu.Append(nullptr), nullptr);
    EXPECT_EQ(menu.InsertFront(nullptr), nullptr);
    EXPECT_EQ(Names(menu), "a");
    EXPECT_EQ(menu.changeCount, 1);
}

TEST(GopherMenu, ChangeCountWrapsAtSixteenBits) {
    CGopherMenu menu;
    // One below the wrap: 65535 + 1 does not fit in sixteen bits and becomes 0, so a larger count
    // does not always mean a later state.
    menu.changeCount = 65535;
    menu.Append(Doc("a"));
    EXPECT_EQ(menu.changeCount, 0);
}

TEST(GopherMenu, MenuForAnItemKeepsAClone) {
    // The clock is read on both sides of the constructor, so fetchTime can be checked as a range
    // instead of an exact second.
    const std::time_t before = std::time(nullptr);
    auto item = CreateItem('7', "Search", 70, "h", "s\tw", '+');
    CGopherMenu menu(*item);
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(menu.sourceItem);
    EXPECT_NE(menu.sourceItem.get(), item.get());
    EXPECT_TRUE(menu.sourceItem->IsSameItem(*item));
    EXPECT_TRUE(menu.sourceItem->Has(GopherPlus));
    EXPECT_EQ(menu.title, "Search");
    EXPECT_EQ(menu.fileName, "");
    EXPECT_EQ(menu.changeCount, 0);
    EXPECT_EQ(menu.hasGopherPlusItems, 0);
    EXPECT_EQ(menu.savedTopLine, 0);
    EXPECT_GE(menu.fetchTime, static_cast<uint32_t>(before));
    EXPECT_LE(menu.fetchTime, static_cast<uint32_t>(after));
    item.reset(); // the menu's copy outlives the original
    EXPECT_EQ(menu.sourceItem->displayName, "Search");
}

TEST(GopherMenu, ClearEmptiesTheMenu) {
    auto item = CreateItem('1', "Dir", 70, "h", "", 0);
    CGopherMenu menu(*item);
    // Set by hand so that Clear has a file name to drop; the constructor leaves it empty.
    menu.fileName = "/tmp/marks.gbm";
    menu.Append(Doc("a"));
    menu.Append(Doc("b"));
    menu.Clear();
    EXPECT_EQ(menu.Count(), 0);
    EXPECT_EQ(menu.At(0), nullptr);
    EXPECT_EQ(menu.sourceItem, nullptr);
    EXPECT_EQ(menu.title, "Untitled");
    EXPECT_EQ(menu.fileName, "");
    menu.Append(Doc("c")); // still usable
    EXPECT_EQ(Names(menu), "c");
}

TEST(GopherList, HandsItemsBackWhenAsked) {
    CGopherList list;
    list.Append(Doc("a"));
    list.InsertFront(Doc("z"));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0)->displayName, "z");
    EXPECT_EQ(list.At(2), nullptr);
    bool replaced = true;
    // Index 5 does not exist, so the flag turns false and the offered item itself is returned. On
    // success the same return value is the item that was displaced, so a caller must read the flag
    // to know which one it holds.
    auto back = list.Replace(5, Doc("x"), replaced);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(back->displayName, "x");
    back = list.Replace(1, Doc("y"), replaced);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(back->displayName, "a");
    EXPECT_EQ(list.Detach(0)->displayName, "z");
    EXPECT_EQ(list.Detach(9), nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_STREQ(list.RuntimeClassName(), "CGopherList");
}

// Entries read from a listing stay compact until asked for; the full item
// then looks exactly like one made by CreateItem, and stays the same object.
TEST(GopherList, CompactEntriesBecomeFullItemsOnDemand) {
    CGopherList list;
    const std::string longSelector(1023, 's');
    // Three entries go in as fields and one as a finished item, so the list holds both kinds at
    // once. The third has empty strings and port 0, which must be accepted as well.
    ASSERT_TRUE(list.AppendFields({'1', "Dir", "/d", "h.example", 7070, '+'}));
    ASSERT_TRUE(list.AppendFields({'7', "Find", longSelector, "h.example", 70, '?'}));
    ASSERT_TRUE(list.AppendFields({'i', "", "", "", 0, 0}));
    list.Append(Doc("full"));
    ASSERT_EQ(list.Count(), 4u);

    // Read before any call to At, so these fields come from the compact entry; index 3 shows that
    // FieldsAt also works on an entry that was a full item from the start.
    const ItemFields fields = list.FieldsAt(1);
    EXPECT_EQ(fields.selector, longSelector);
    EXPECT_EQ(fields.host, "h.example");
    EXPECT_EQ(fields.mark, '?');
    EXPECT_EQ(list.FieldsAt(3).displayName, "full");

    // Only the three entries added as fields are compared, each with an item built from the same
    // values.
    for (size_t i = 0; i < 3; ++i) {
        const ItemFields f = list.FieldsAt(i);
        std::unique_ptr<CGopherItem> made =
            CreateItem(f.type, f.displayName, f.port, f.host, f.selector, f.mark);
        CGopherItem* item = list.At(i);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsSameItem(*made));
        EXPECT_EQ(typeid(*item), typeid(*made));
        EXPECT_EQ(item->flags, made->flags);
        EXPECT_STREQ(item->tag, made->tag);
        EXPECT_EQ(item->GetIcon(), made->GetIcon());
        EXPECT_EQ(item->GetMarker(), made->GetMarker());
        // A second call must return the same pointer; otherwise changes made through the first one
        // would be lost.
        EXPECT_EQ(list.At(i), item);
    }
    // A change to the full item is what the list gives from then on.
    list.At(0)->flags |= IconPressed;
    list.At(0)->displayName = "Renamed";
    EXPECT_EQ(list.FieldsAt(0).displayName, "Renamed");
    EXPECT_TRUE(list.At(0)->Has(IconPressed));

    // Iteration yields items too, including entry 2, whose empty name leaves the two commas side
    // by side.
    std::string names;
    for (const auto& item : list)
        names += item->displayName + ",";
    EXPECT_EQ(names, "Renamed,Find,,full,");
    EXPECT_EQ(list.Detach(1)->selector, longSelector);
    // The entry that was at index 2 has moved down into the gap left by the detached one.
    EXPECT_EQ(list.FieldsAt(1).type, 'i');
}

// A compact entry's strings may be longer than the list's first string block.
TEST(GopherList, CompactEntryLongerThanABlockKeepsItsBytes) {
    CGopherList list;
    const std::string name(200, 'n');
    const std::string selector(60000, 's');
    ASSERT_TRUE(list.AppendFields({'0', name, selector, "h.example", 70, 0}));
    // A short entry after the oversized one shows that the list can go on storing strings and that
    // neither entry disturbs the other.
    ASSERT_TRUE(list.AppendFields({'0', "Next", "/next", "h.example", 70, 0}));
    EXPECT_EQ(list.FieldsAt(0).displayName, name);
    EXPECT_EQ(list.FieldsAt(0).selector, selector);
    EXPECT_EQ(list.FieldsAt(1).selector, "/next");
}

// A list grown far past its first slot blocks (small ones, then address
// space of its own, then huge pages) keeps every entry, compact or full,
// through inserts at the front and removals.
void GrowAndCheck(CGopherList& list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "Item " + std::to_string(i);
        // Scatters full items among the compact ones, at 7, 50007, 100007 and so on: six of them
        // in a list of 300000.
        if (i % 50000 == 7)
            ASSERT_NE(list.Append(Doc(name.c_str())), nullptr);
        else
            ASSERT_TRUE(list.AppendFields({'0', name, "/" + name, "h", 70, 0}));
    }
    // The insertion shifts every entry up by one, so "Item 5000" sits at index 5001. Taking it out
    // brings the total back to count.
    list.InsertFront(Doc("first"));
    ASSERT_EQ(list.Detach(5001)->displayName, "Item 5000");
    ASSERT_EQ(list.Count(), count);
    EXPECT_EQ(list.FieldsAt(0).displayName, "first");
    for (size_t i = 1; i < count; ++i) {
        // Up to index 5000 the entries are still shifted by the inserted front item; beyond it the
        // removal cancels the shift. Index 5000 holds "Item 4999" and index 5001 holds "Item
        // 5001".
        const size_t n = i <= 5000 ? i - 1 : i;
        const ItemFields f = list.FieldsAt(i);
        ASSERT_EQ(f.displayName, "Item " + std::to_string(n)) << i;
        ASSERT_EQ(f.selector, n % 50000 == 7 ? f.displayName : "/" + std::string(f.displayName));
    }
}

// Past a menu's entries too: a history or bookmark list may grow longer.
TEST(GopherList, LargeListKeepsEveryEntry) {
    for (size_t count : {size_t{300000}, size_t{kMenuEntryLimit} + 100000}) {
        CGopherList list;
        GrowAndCheck(list, count);
    }
}

// Where no address space can be reserved the list grows as small ones do.
TEST(GopherList, LargeListGrowsWithoutReservedAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer needs address space of its own";
#else
    // The limit is set in a child because it lowers the hard limit too, which an ordinary process
    // cannot raise again; the tests that follow keep their address space.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{size_t{1} << 30, size_t{1} << 30};
        setrlimit(RLIMIT_AS, &limit);
        CGopherList list;
        GrowAndCheck(list, 300000);
        // Failures recorded in the child do not reach the parent's test result, so the exit status
        // carries them. _exit also keeps the child from returning into the test runner and running
        // the remaining tests a second time.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has not exited normally, so a crash under the limit fails the
    // test just as a failed check does.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

} // namespace
} // namespace corvane
