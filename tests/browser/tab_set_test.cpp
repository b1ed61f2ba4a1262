/*
 * Drives a TabSet through its public calls and checks what belongs to one tab and what is shared
 * by them. Each tab is a BrowserState with its own trail, forward list, scroll place and
 * selection, while the cache, settings and bookmarks are the same objects in every tab. Menus are
 * put into the shared cache first, so NavigateTo finds them there. A recording window collects the
 * titles that the tab in front reports. The last tests cover switching, closing and the time
 * between closing a tab and collecting it.
 */
#include "browser/tab_set.h"

#include "browser_state_fixture.h"

#include "config/gopher_setup.h"
#include "net/connection_table.h"
#include "platform/ini_store.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// Keeps each title in the order it came, so a test can look at the latest one or show that none
// was added.
class RecordingTabsWindow : public TabsWindow {
public:
    void ShowTitle(const std::string& title) override { titles.push_back(title); }
    void CommandStatesChanged() override { ++changes; }
    void TabsChanged() override { ++tabChanges; }
    std::vector<std::string> titles;
    int changes = 0;
    int tabChanges = 0;
};

class TabSetTest : public ::testing::Test {
protected:
    // The ini file is made and changed before the TabSet is constructed. The desktop is swapped
    // last, and the old one is kept for the destructor.
    TabSetTest() {
        EnsureDefaultIni();
        WriteProfileString(IniPath(), "InitialConnection", "GopherServer", "");
        tabs = std::make_unique<TabSet>(window);
        previousDesktop = GetDesktop();
        SetDesktop(&desktop);
    }
    // The destructor body runs before the members go, so the global desktop pointer never refers
    // to the destroyed scripted one.
    ~TabSetTest() override { SetDesktop(previousDesktop); }

    // A menu of `lines` document lines waiting in the shared cache.
    CGopherDirItem CachedMenu(const std::string& name, int lines) {
        return PutCachedMenu(tabs->Shared().Cache(), name, lines);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // tabs go before the window they were given, and the home directory outlives both.
    TempHome home;
    ScriptedDesktop desktop;
    Desktop* previousDesktop = nullptr;
    RecordingTabsWindow window;
    std::unique_ptr<TabSet> tabs;
};

TEST_F(TabSetTest, EachTabKeepsItsOwnTrailForwardListAndScroll) {
    BrowserState& first = tabs->Active();
    ASSERT_TRUE(first.NavigateTo(CachedMenu("A", 30), true, -1));
    ASSERT_TRUE(first.NavigateTo(CachedMenu("B", 30), true, -1));
    first.PreviousMenu(); // back at A, B ahead
    first.Fit(10, 0);
    first.ScrollVertical(ThumbTrack, 5);
    first.Select(7);

    BrowserState& second = tabs->Open(true);
    EXPECT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->ActiveIndex(), 1);
    EXPECT_EQ(&tabs->Active(), &second);
    EXPECT_EQ(second.History().Count(), 0);
    EXPECT_FALSE(second.CanGoForward());
    ASSERT_TRUE(second.NavigateTo(CachedMenu("C", 3), true, -1));
    EXPECT_EQ(window.titles.back(), "C");

    // The first tab kept its place, its trail and its way forward.
    EXPECT_EQ(first.Current()->title, "A");
    // The trail counts the menu on show: going back took B off it and left A, which makes 1. B is
    // now reachable only through Forward.
    EXPECT_EQ(first.History().Count(), 1);
    EXPECT_TRUE(first.CanGoForward());
    EXPECT_EQ(first.TopLine(), 5);
    EXPECT_EQ(first.SelectedLine(), 7);
    EXPECT_EQ(second.History().Count(), 1);

    tabs->Activate(0);
    EXPECT_EQ(window.titles.back(), "A");
    ASSERT_TRUE(first.Forward());
    EXPECT_EQ(first.Current()->title, "B");
    EXPECT_EQ(second.Current()->title, "C");
    EXPECT_FALSE(second.CanGoForward());
}

TEST_F(TabSetTest, CacheBookmarksAndSettingsAreShared) {
    BrowserState& first = tabs->Active();
    BrowserState& second = tabs->Open(false);
    EXPECT_EQ(&first.Cache(), &second.Cache());
    EXPECT_EQ(&first.Settings(), &second.Settings());
    EXPECT_EQ(&first.Bookmarks(), &second.Bookmarks());

    // A menu the first tab left is taken from the cache by the second.
    const CGopherDirItem a = CachedMenu("A", 2);
    ASSERT_TRUE(first.NavigateTo(a, true, -1));
    ASSERT_TRUE(first.NavigateTo(CachedMenu("B", 1), true, -1));
    // A menu moves between cache and tab and is not duplicated. Showing B took it out and put A
    // back, which makes 1; the second tab then takes A and leaves 0.
    EXPECT_EQ(first.Cache().Count(), 1u);
    ASSERT_TRUE(second.NavigateTo(a, true, -1));
    EXPECT_EQ(second.Cache().Count(), 0u);
    EXPECT_EQ(second.LineCount(), 2);

    first.Select(1);
    ASSERT_TRUE(first.MarkItem());
    EXPECT_EQ(second.Bookmarks().Count(), 1);
    // Only the tab in front tells the window its title.
    const size_t titles = window.titles.size();
    // The second tab was opened with false and is not in front. Its own title still changes, as
    // Title(1) shows.
    ASSERT_TRUE(second.NavigateTo(CachedMenu("D", 1), true, -1));
    EXPECT_EQ(window.titles.size(), titles);
    EXPECT_EQ(tabs->Title(1), "D");
}

// A tab showing the bookmark list while another tab takes entries out of
// it comes back with no selection, which would now name another bookmark.
TEST_F(TabSetTest, BookmarksTakenOutInOneTabLeaveNoSelectionInAnother) {
    BrowserState& first = tabs->Active();
    ASSERT_TRUE(first.NavigateTo(CachedMenu("A", 4), true, -1));
    for (int line = 0; line < 4; ++line) {
        first.Select(line);
        ASSERT_TRUE(first.MarkItem());
    }
    // The bookmarks carry over between the passes: the first starts with four and removes one, the
    // second starts with three and clears them. Closing the second tab at the end of a pass makes
    // index 1 free for the next.
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "one removed");
        BrowserState& second = tabs->Open(true);
        second.ShowList(second.Bookmarks());
        second.Select(second.LineCount() - 1);
        tabs->Activate(0);
        first.ShowList(first.Bookmarks());
        first.Select(0);
        if (clear)
            first.ClearBookmarkList();
        else
            ASSERT_TRUE(first.RemoveBookmark());
        tabs->Activate(1);
        EXPECT_EQ(second.SelectedLine(), -1);
        // For an empty list LineCount() - 1 is -1; std::max keeps the bound at 0, the lowest top
        // line.
        EXPECT_LE(second.TopLine(), std::max(second.LineCount() - 1, 0));
        EXPECT_FALSE(second.RemoveBookmark()); // nothing named: nothing taken out
        tabs->Close(1);
    }
}

TEST_F(TabSetTest, SwitchingWrapsAndClosingKeepsTheLastTab) {
    tabs->Open(true);
    tabs->Open(true);
    ASSERT_EQ(tabs->Count(), 3);
    EXPECT_EQ(tabs->ActiveIndex(), 2);
    tabs->ActivateNext();
    EXPECT_EQ(tabs->ActiveIndex(), 0);
    tabs->ActivatePrevious();
    EXPECT_EQ(tabs->ActiveIndex(), 2);
    tabs->Activate(7); // no such tab
    EXPECT_EQ(tabs->ActiveIndex(), 2);

    BrowserState* middle = &tabs->At(1);
    tabs->Activate(1);
    ASSERT_TRUE(middle->NavigateTo(CachedMenu("M", 2), true, -1));
    // The closed tab was the active one of three. The tab that was at index 2 moves down to 1 and
    // becomes active, so the index stays the same while the tab behind it changes.
    ASSERT_TRUE(tabs->Close(1));
    EXPECT_EQ(tabs->IndexOf(*middle), -1);
    EXPECT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->ActiveIndex(), 1);             // the tab right of the closed one
    EXPECT_EQ(tabs->Active().Cache().Count(), 1u); // its menu waits in the cache
    // Now the closed tab is the rightmost, with none to take its place, so the one on its left
    // becomes active. The single tab that remains refuses to close.
    ASSERT_TRUE(tabs->Close(1));
    EXPECT_EQ(tabs->ActiveIndex(), 0);
    EXPECT_FALSE(tabs->Close(0));
    EXPECT_EQ(tabs->Count(), 1);
}

TEST_F(TabSetTest, AClosedTabStaysWhileACommandMayStillUseIt) {
    tabs->Open(true);
    BrowserState& closing = tabs->Active();
    {
        // While this scope lives the closed tab must stay in memory. The inner braces end it
        // before CollectClosed runs, and `closing` is not touched after that.
        BrowserState::BusyScope busy(closing);
        ASSERT_TRUE(tabs->Close(1));
        // Still usable here, but closed: navigation does nothing.
        EXPECT_TRUE(closing.Closed());
        EXPECT_FALSE(closing.NavigateTo(CachedMenu("A", 1), true, -1));
    }
    tabs->CollectClosed();
    EXPECT_EQ(tabs->Count(), 1);
}

} // namespace
} // namespace corvane::test
