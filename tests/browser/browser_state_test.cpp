/*
 * Drives a BrowserState through its public calls and checks what a reader would see: titles,
 * lines, selection, scroll position, history, bookmarks and enabled commands. Tests that open a
 * menu mostly put it in the cache first and then navigate to an equal item, which takes the menu
 * out and makes it current; the menu left behind goes into the cache in its place. Dialog answers,
 * boxes and beeps pass through the scripted desktop, and command changes through the window's
 * callback. The fixture gives each test a new state, but the connection slots and ClosingDown lie
 * outside it, so the exit test has to leave them clear itself.
 */
#include "browser_state_fixture.h"

#include "browser/bookmark_file.h"
#include "browser/bookmark_list.h"
#include "net/connection_table.h"
#include "retrieval/listing_watch.h"
#include "support/scripted_server.h"

#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {
namespace {

// The screen shown at the start is no history entry: after A and B the count is 2, and A, the
// first menu opened, gets no Previous line.
TEST_F(BrowserStateTest, HistoryPreviousLineAndCacheWalkAThenBThenBack) {
    EXPECT_EQ(state->Current()->title, state->HomeItem()->displayName);
    CGopherDirItem a = CachedMenu("A", 3);
    CGopherDirItem b = CachedMenu("B", 2);

    // The cache holds A and B here. Opening A takes it out and leaves B; opening B takes that out
    // and puts A in, so the count is 1 after each step.
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    EXPECT_EQ(Title(), "A");
    EXPECT_FALSE(state->PreviousShown());
    ASSERT_TRUE(state->NavigateTo(b, true, -1));
    ASSERT_EQ(state->History().Count(), 2);
    EXPECT_TRUE(state->PreviousShown());
    EXPECT_EQ(state->LineCount(), 3); // the Previous line, then B's two
    EXPECT_EQ(state->LineItem(0)->displayName, "A");
    EXPECT_STREQ(state->LineItem(0)->GetIcon(), kImagePrevious);
    EXPECT_EQ(state->Cache().Count(), 1u); // A, left behind

    // Going back removes B's entry from the history. A is then the first entry again, so its three
    // lines stand without a Previous line, and the count of 3 matches B's by coincidence only.
    state->PreviousMenu();
    EXPECT_EQ(Title(), "A");
    EXPECT_EQ(state->History().Count(), 1);
    EXPECT_FALSE(state->PreviousShown());
    EXPECT_EQ(state->LineCount(), 3);
    EXPECT_EQ(state->Cache().Count(), 1u); // B now
    EXPECT_TRUE(desktop.boxes.empty());
}

// The copy a reload replaces is gone: going back after another menu shows
// the reloaded listing, from the cache, with no third fetch.
TEST_F(BrowserStateTest, ReloadKeepsTheReplacedCopyOutOfTheCache) {
    // One reply for the first visit and one for the reload. The listings differ in their single
    // line, so the line shown tells which fetch it came from.
    ScriptedServer server(
        {Reply("0Old\t/old\t127.0.0.1\t70\r\n.\r\n"), Reply("0New\t/new\t127.0.0.1\t70\r\n.\r\n")});
    // This item carries the server's own port and is not put in the cache, so the first visit has
    // to connect; B is cached and adds no connection.
    CGopherDirItem a("A", server.port(), "127.0.0.1", "/a");
    CGopherDirItem b = CachedMenu("B", 1);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    ASSERT_EQ(state->LineCount(), 1);
    EXPECT_EQ(state->LineItem(0)->displayName, "Old");
    ASSERT_TRUE(state->Reload());
    EXPECT_EQ(state->LineItem(0)->displayName, "New");
    // A menu left by navigation is cached, but one replaced by a reload must not be. A lookup
    // gives the oldest equal menu, so a kept copy would come back as "Old" when the reader returns
    // to A.
    EXPECT_EQ(state->Cache().Count(), 1u); // only B

    ASSERT_TRUE(state->NavigateTo(b, true, -1));
    state->PreviousMenu();
    EXPECT_EQ(Title(), "A");
    ASSERT_EQ(state->LineCount(), 1);
    EXPECT_EQ(state->LineItem(0)->displayName, "New");
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Received(0), "/a\r\n");
    EXPECT_EQ(server.Received(1), "/a\r\n");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BrowserStateTest, ListsAndFlipKeepTheMenuAndItsTopLine) {
    CGopherDirItem a = CachedMenu("A", 40);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    CGopherMenu* shown = state->Current();
    // Ten lines are visible, so the top line of these 40 can go from 0 to 30 and the drag to 7 is
    // not clamped.
    state->Fit(10, 0);
    EXPECT_EQ(state->ScrollVertical(ThumbTrack, 7), 7);
    EXPECT_EQ(shown->savedTopLine, 7);

    state->Flip();
    EXPECT_TRUE(state->ShowingBookmarks());
    EXPECT_EQ(state->TopLine(), 0);
    // The history goes on top of the bookmarks, which makes the depth 2. One Flip then drops both
    // levels and returns to the same menu object, and neither list has added a history entry.
    state->ShowList(state->History());
    EXPECT_EQ(state->SpecialDepth(), 2);
    EXPECT_EQ(Title(), "History");
    state->Flip();
    EXPECT_EQ(state->Current(), shown);
    EXPECT_EQ(state->TopLine(), 7);
    EXPECT_EQ(state->SpecialDepth(), 0);
    EXPECT_EQ(state->History().Count(), 1);
}

// The cache holds the entries MenuCacheEntries allows, dropping the menus
// left longest ago; the menu behind a list shown stays, alone over it.
TEST_F(BrowserStateTest, TheCacheKeepsTheEntriesTheSettingsAllow) {
    EXPECT_EQ(state->Cache().EntryLimit(), 4000000u);
    WriteProfileString(IniPath(), "Menus", "MenuCacheEntries", "50");
    // A state takes its limit from the settings when it is built, so the setting is written first.
    // The new state is constructed before the old one is destroyed, and for that moment both refer
    // to the same window.
    state = std::make_unique<BrowserState>(window);
    EXPECT_EQ(state->Cache().EntryLimit(), 50u);

    // A and B together come to 30 + 20 = 50, exactly the limit, so both stay. With B opened and A
    // back in the cache, C makes 30 + 25 = 55 and the oldest, A, is dropped.
    const CGopherDirItem a = CachedMenu("A", 30);
    const CGopherDirItem b = CachedMenu("B", 20);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    ASSERT_TRUE(state->NavigateTo(b, true, -1));  // A left: 30 entries cached
    const CGopherDirItem c = CachedMenu("C", 25); // over 50: A goes
    ASSERT_EQ(state->Cache().Count(), 1u);
    EXPECT_EQ(state->Cache().Entries().front().menu->title, "C");

    // Big's 60 entries push C out, and opening it leaves only B's 20 in the cache. Showing a list
    // then puts Big in as the newest: 20 + 60 is over 50, B goes, and Big stays although it
    // exceeds the limit alone. If it were dropped, Flip would have no menu to return to.
    const CGopherDirItem big = CachedMenu("Big", 60);
    ASSERT_TRUE(state->NavigateTo(big, true, -1));
    CGopherMenu* shown = state->Current();
    state->ShowList(state->History());
    EXPECT_EQ(state->Cache().Count(), 1u); // Big alone
    state->Flip();
    EXPECT_EQ(state->Current(), shown);
    EXPECT_TRUE(desktop.boxes.empty());
}

// Going home falls back on the bookmark list. As the list has no file yet, the brackets in its
// title hold a placeholder where a file name would stand.
TEST_F(BrowserStateTest, GoHomeWithoutAServerShowsTheBookmarks) {
    state->GoHome();
    EXPECT_TRUE(state->ShowingBookmarks());
    EXPECT_EQ(Title(), "Book Marks [Untitled]");
}

TEST_F(BrowserStateTest, ArrowsWrapAndScrollOneLineAtATime) {
    ASSERT_TRUE(state->NavigateTo(CachedMenu("A", 30), true, -1));
    state->Fit(10, 0);
    state->SelectPreviousLine();
    EXPECT_EQ(state->SelectedLine(), 29);
    EXPECT_EQ(state->TopLine(), 20);
    state->SelectNextLine();
    EXPECT_EQ(state->SelectedLine(), 0);
    EXPECT_EQ(state->TopLine(), 0);
    for (int i = 0; i < 10; ++i)
        state->SelectNextLine();
    EXPECT_EQ(state->SelectedLine(), 10);
    EXPECT_EQ(state->TopLine(), 1);
    EXPECT_EQ(state->Current()->savedTopLine, 1);
}

// The scroll calls return the distance moved, not the new position. From the bottom at 10 a page
// up gives -1, since a page is at least one line even when none fits; one line down gives 1, and
// the next gives 0 at the end.
TEST_F(BrowserStateTest, ScrollStepsClampAtBothEnds) {
    ASSERT_TRUE(state->NavigateTo(CachedMenu("A", 10), true, -1));
    state->Fit(0, 20); // a text area smaller than one line
    EXPECT_EQ(state->ScrollVertical(ScrollBottom, 0), 10);
    EXPECT_EQ(state->ScrollVertical(PageUp, 0), -1);
    EXPECT_EQ(state->ScrollVertical(LineDown, 0), 1);
    EXPECT_EQ(state->ScrollVertical(LineDown, 0), 0);
    EXPECT_EQ(state->ScrollVertical(ThumbPosition, 0), 0); // it follows the drag instead
    // A page sideways is 8 columns here. The thumb released at 50 is held to 20, the furthest
    // column given to Fit, so the distance is 20 - 8 = 12.
    EXPECT_EQ(state->ScrollHorizontal(PageDown, 0), 8);
    EXPECT_EQ(state->ScrollHorizontal(ThumbPosition, 50), 12);
    EXPECT_EQ(state->ScrollHorizontal(ThumbTrack, 0), 0); // only the release moves
    EXPECT_EQ(state->ScrollHorizontal(ScrollTop, 0), 0);  // no ends sideways
    // With four lines visible the last top line is 10 - 4 = 6, and the furthest column is now 5.
    // Fit itself corrects positions that lie beyond the new ends, with no scroll call needed.
    state->Fit(4, 5);                                     // a bigger area pulls both positions in
    EXPECT_EQ(state->TopLine(), 6);
    EXPECT_EQ(state->Cursor().LeftColumn(), 5);
}

TEST_F(BrowserStateTest, CommandsGrayWithTheSelectionAndTheListShown) {
    using C = CommandId;
    // `enabled` is the complete set for a situation: a stateful command missing from it is
    // expected to be disabled, not left untested.
    struct Case {
        const char* state;
        bool select;
        bool bookmarks;
        std::vector<C> enabled;
    };
    ASSERT_TRUE(state->NavigateTo(CachedMenu("A", 3), true, -1));
    state->Bookmarks().Append(state->LineItem(0)->Clone());
    const Case cases[] = {
        {"menu", false, false, {C::MarkMenu, C::ShowBookmarks}},
        {"menu, line",
         true,
         false,
         {C::FetchItem, C::MarkItem, C::CopyUrl, C::OpenInNewTab, C::MarkMenu, C::ShowBookmarks}},
        {"bookmarks", false, true, {C::HideBookmarks, C::ClearBookmarks}},
        {"bookmarks, line",
         true,
         true,
         {C::FetchItem, C::MarkItem, C::CopyUrl, C::OpenInNewTab, C::RemoveBookmark,
          C::EditBookmark, C::HideBookmarks, C::ClearBookmarks}},
    };
    // The order of the cases matters: the bookmarks are opened once and not closed again, so the
    // cases for the menu have to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.bookmarks && !state->ShowingBookmarks())
            state->ShowList(state->Bookmarks());
        state->Select(c.select ? 0 : -1);
        for (C id : BrowserState::StatefulCommands()) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(state->CommandEnabled(id), want) << ToInt(id);
        }
    }
}

// MarkItem adds the selected line and MarkMenu the item of the menu shown, each at the end of the
// list: "A 1", then "A".
TEST_F(BrowserStateTest, BookmarkListMarksAndRemoves) {
    ASSERT_TRUE(state->NavigateTo(CachedMenu("A", 2), true, -1));
    EXPECT_FALSE(state->MarkItem()); // nothing selected
    EXPECT_EQ(desktop.beeps, 1);
    state->Select(1);
    EXPECT_TRUE(state->MarkItem());
    EXPECT_TRUE(state->MarkMenu());
    ASSERT_EQ(state->Bookmarks().Count(), 2);
    EXPECT_EQ(state->Bookmarks().At(0)->displayName, "A 1");
    EXPECT_EQ(state->Bookmarks().At(1)->displayName, "A");
    EXPECT_FALSE(state->RemoveBookmark()); // only while the list is shown
    state->ShowList(state->Bookmarks());
    // Removing the selected bookmark clears the selection instead of passing it to the next entry,
    // so a second removal needs a new choice.
    state->Select(0);
    EXPECT_TRUE(state->RemoveBookmark());
    EXPECT_EQ(state->SelectedLine(), -1);
    EXPECT_EQ(state->Bookmarks().Count(), 1);
    state->Bookmarks().fileName = "/tmp/x.gbm";
    state->RetitleBookmarks();
    EXPECT_EQ(Title(), "Book Marks [/tmp/x.gbm]");
}

// The scheme decides who handles a link, whatever its case: the listed ones go to the opener,
// others are refused in a box. A gopher address is read by the browser itself, so port 0 ends in a
// box about the address and not about the scheme.
TEST_F(BrowserStateTest, LinksGoToTheOpenerOnlyForTheBrowserSchemes) {
    std::vector<std::string> opened;
    state->SetWebOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool toBrowser;
        const char* box;
    } cases[] = {
        {"http://a.example/x", true, nullptr},
        {"HTTPS://a.example/", true, nullptr},
        {"ftp://a.example/f", true, nullptr},
        {"gemini://a.example/", true, nullptr},
        {"mailto:me@a.example", true, nullptr},
        {"news:comp.misc", true, nullptr},
        {"file:///etc/passwd", false,
         "This link uses the scheme file, which Corvane does not open"},
        {"javascript:alert(1)", false,
         "This link uses the scheme javascript, which Corvane does not open"},
        {"gopher://host:0/", false,
         "The address gopher://host:0/ cannot be opened:\nbad port in URL"},
    };
    for (const auto& c : cases) {
        for (const char* prefix : {"URL:", "/URL:"}) {
            SCOPED_TRACE(std::string(prefix) + c.url);
            opened.clear();
            desktop.boxes.clear();
            CGopherDocItem link('h', "Link", 70, "cache.invalid", std::string(prefix) + c.url);
            // The result is false even when the opener took the address, because no menu has
            // become current. For the same reason the history is still empty after all 18
            // attempts.
            EXPECT_FALSE(state->NavigateTo(link, true, -1));
            EXPECT_EQ(opened,
                      c.toBrowser ? std::vector<std::string>{c.url} : std::vector<std::string>{});
            ASSERT_EQ(desktop.boxes.size(), c.box ? 1u : 0u);
            if (c.box) {
                EXPECT_EQ(desktop.boxes[0].text, c.box);
            }
        }
    }
    EXPECT_EQ(state->History().Count(), 0);
}

// A way forward that fails to open stays, and the window is told so.
TEST_F(BrowserStateTest, FailedForwardLeavesForwardEnabled) {
    CGopherDirItem a = CachedMenu("A", 1), b = CachedMenu("B", 1);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    ASSERT_TRUE(state->NavigateTo(b, true, -1));
    state->PreviousMenu();
    ASSERT_TRUE(state->CanGoForward());
    // The returned menu is not kept, so it is destroyed at once and Forward cannot find B in the
    // cache.
    state->Cache().TakeMenu(b); // B must now be fetched, from a host that does not exist
    bool forwardShown = false;
    // Each notification overwrites the flag, so the last one decides. It starts false and ends
    // true only if the window is told at a moment when Forward is enabled; an entry put back
    // without a notice would leave a stale button.
    window.onChange = [&] { forwardShown = state->CommandEnabled(CommandId::Forward); };
    EXPECT_FALSE(state->Forward());
    EXPECT_TRUE(state->CanGoForward());
    EXPECT_TRUE(forwardShown);
    EXPECT_EQ(Title(), "A");
}

// PreviousMenu is what fills the way forward, and Forward uses it up: going back from B leaves one
// history entry, going forward makes it two again with nothing further ahead.
TEST_F(BrowserStateTest, ForwardRemembersOnlyWhatPreviousTook) {
    CGopherDirItem a = CachedMenu("A", 1), b = CachedMenu("B", 1), c = CachedMenu("C", 1);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    ASSERT_TRUE(state->NavigateTo(b, true, -1));
    EXPECT_FALSE(state->CanGoForward());
    state->PreviousMenu();
    ASSERT_TRUE(state->CanGoForward());
    EXPECT_TRUE(state->Forward());
    EXPECT_EQ(Title(), "B");
    EXPECT_EQ(state->History().Count(), 2);
    EXPECT_FALSE(state->CanGoForward());
    state->PreviousMenu();
    ASSERT_TRUE(state->NavigateTo(c, true, -1)); // another item: the way forward is gone
    EXPECT_FALSE(state->CanGoForward());
}

TEST_F(BrowserStateTest, FindPassesOverTextLinesAndWraps) {
    CGopherDirItem source("M", 70, "cache.invalid", "/M");
    auto menu = std::make_unique<CGopherMenu>(source);
    for (const auto& [type, name] : std::vector<std::pair<char, std::string>>{
             {'0', "apple"}, {'i', "apple pie"}, {'1', "banana"}, {'0', "apple tart"}})
        CreateItem(type, name, 70, "cache.invalid", "/" + name, '\0', menu.get());
    state->Cache().PutMenu(std::move(menu));
    ASSERT_TRUE(state->NavigateTo(source, true, -1));
    const auto apple = [](const ItemFields& item) {
        return item.displayName.find("apple") != std::string_view::npos;
    };
    EXPECT_TRUE(state->FindNext(apple));
    EXPECT_EQ(state->SelectedLine(), 0);
    EXPECT_TRUE(state->FindNext(apple));
    EXPECT_EQ(state->SelectedLine(), 3);
    EXPECT_TRUE(state->FindNext(apple));
    EXPECT_EQ(state->SelectedLine(), 0);
    EXPECT_FALSE(state->FindNext([](const ItemFields& item) { return item.type == 'i'; }));
}

// Home, End and the page keys move the selection with the view, to
// selectable lines only, and never wrap.
TEST_F(BrowserStateTest, HomeEndAndPageKeysMoveTheSelectionWithTheView) {
    CGopherDirItem source("P", 70, "cache.invalid", "/P");
    auto menu = std::make_unique<CGopherMenu>(source);
    // Lines 0-1, 12-13 and 28-29 are text; 30 lines, 10 shown.
    for (int i = 0; i < 30; ++i) {
        const bool text = i < 2 || i >= 28 || i == 12 || i == 13;
        CreateItem(text ? 'i' : '0', "line " + std::to_string(i), 70, "cache.invalid",
                   "/" + std::to_string(i), '\0', menu.get());
    }
    state->Cache().PutMenu(std::move(menu));
    ASSERT_TRUE(state->NavigateTo(source, true, -1));
    state->Fit(10, 0);
    struct Step {
        SelectionJump jump;
        int selected;
        int top;
    };
    const Step steps[] = {
        {SelectionJump::PageDown, 10, 10}, // from nothing: the first line of the new page
        {SelectionJump::PageDown, 20, 20}, // a page on, the view with it
        {SelectionJump::PageDown, 27, 20}, // past the last item: the last item
        {SelectionJump::PageDown, 27, 20}, // no wrap
        {SelectionJump::PageUp, 17, 10},   {SelectionJump::PageUp, 7, 0},
        {SelectionJump::PageUp, 2, 0},     // text at the top: the first item
        {SelectionJump::Last, 27, 20},     // the view at the bottom shows the closing text
        {SelectionJump::First, 2, 0},      // and at the top the heading
        {SelectionJump::PageDown, 14, 10}, // text lines 12 and 13 passed over
        {SelectionJump::PageUp, 4, 0},
    };
    for (const Step& step : steps) {
        state->JumpSelection(step.jump);
        SCOPED_TRACE(static_cast<int>(step.jump));
        EXPECT_EQ(state->SelectedLine(), step.selected);
        EXPECT_EQ(state->TopLine(), step.top);
    }
    EXPECT_EQ(state->Current()->savedTopLine, 0);
    // Down on the last item still wraps to the first line.
    state->JumpSelection(SelectionJump::Last);
    state->SelectNextLine();
    EXPECT_EQ(state->SelectedLine(), 2);
}

// With no line to select, the keys still have to let the reader see the whole text. The selection
// stays at -1 while the top goes to 10 and then to the end, 25 - 10 = 15.
TEST_F(BrowserStateTest, PageKeysOverTextAloneOnlyScroll) {
    CGopherDirItem source("T", 70, "cache.invalid", "/T");
    auto menu = std::make_unique<CGopherMenu>(source);
    for (int i = 0; i < 25; ++i)
        CreateItem('i', "text " + std::to_string(i), 70, "", "", '\0', menu.get());
    state->Cache().PutMenu(std::move(menu));
    ASSERT_TRUE(state->NavigateTo(source, true, -1));
    state->Fit(10, 0);
    state->JumpSelection(SelectionJump::PageDown);
    EXPECT_EQ(state->SelectedLine(), -1);
    EXPECT_EQ(state->TopLine(), 10);
    state->JumpSelection(SelectionJump::Last);
    EXPECT_EQ(state->SelectedLine(), -1);
    EXPECT_EQ(state->TopLine(), 15);
}

// An item that is destroyed in plain view.
class WatchedItem : public CGopherDocItem {
public:
    explicit WatchedItem(bool& destroyed)
        : CGopherDocItem('0', "W", 70, "h", "/w"), destroyed_(destroyed) {}
    ~WatchedItem() override { destroyed_ = true; }

private:
    // Refers to a variable of the test, which has to outlive the item because the destructor
    // writes to it.
    bool& destroyed_;
};

// Released items may still be in use by calls under way, so each waits for the scopes that were
// open when it was released. The scopes are held by pointer here to let the older one end first,
// which nested blocks could not do.
TEST_F(BrowserStateTest, ReleasedItemsLiveUntilEveryScopeThatSawThemEnds) {
    bool first = false, second = false;
    auto older = std::make_unique<BrowserState::BusyScope>(*state);
    state->Release(std::make_unique<WatchedItem>(first));
    auto newer = std::make_unique<BrowserState::BusyScope>(*state);
    state->Release(std::make_unique<WatchedItem>(second));
    // The newer scope never saw the first item; both saw the second.
    older.reset();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    newer.reset();
    EXPECT_TRUE(second);
}

// A menu item whose listing arrives in two halves, with a look in between.
class ArrivingMenuItem : public CGopherDirItem {
public:
    ArrivingMenuItem(std::function<void()> between, bool completes)
        : CGopherDirItem("Arriving", 70, "arriving.invalid", completes ? "/whole" : "/broken"),
          between_(std::move(between)), completes_(completes) {}
    // The clone gets a copy of the callback, but what the callback captured by reference is still
    // the test's own variables, so looks made through a clone are recorded in the same place.
    std::unique_ptr<CGopherItem> Clone() const override {
        return std::make_unique<ArrivingMenuItem>(between_, completes_);
    }
    std::unique_ptr<CGopherMenu> OpenItem(CGopherSetup&, int) override {
        auto menu = std::make_unique<CGopherMenu>(*this);
        {
            // The watch refers to the menu and has to end with this block, before the menu is
            // handed over or, in the broken case, destroyed on return.
            WatchedListing listing(*menu);
            between_();
            CreateItem('0', "First", 70, "h", "/1", '\0', menu.get());
            CreateItem('0', "Second", 70, "h", "/2", '\0', menu.get());
            between_();
        }
        // A null result reports the failure. The partial menu dies here although its lines were
        // already on display, so the state must not go on showing it.
        return completes_ ? std::move(menu) : nullptr;
    }

private:
    std::function<void()> between_;
    bool completes_;
};

TEST_F(BrowserStateTest, AMenuIsShownWhileItArrivesAndCurrentOnceComplete) {
    const CGopherDirItem a = CachedMenu("A", 3);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    CGopherMenu* earlier = state->Current();
    for (bool completes : {true, false}) {
        SCOPED_TRACE(completes);
        std::vector<std::pair<bool, int>> seen; // previewing, lines shown
        int look = 0;
        ArrivingMenuItem item(
            [&] {
                // The first look still finds A with its three lines, the second the two lines that
                // have arrived.
                seen.emplace_back(state->Previewing(), state->LineCount());
                // The reader moves in what has arrived.
                if (++look == 2)
                    state->SelectNextLine();
            },
            completes);
        look = 0;
        EXPECT_EQ(state->NavigateTo(item, true, -1), completes);
        // Nothing is shown of it before its first line; then its lines are.
        EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 3}, {true, 2}}));
        EXPECT_FALSE(state->Previewing());
        if (completes) {
            EXPECT_EQ(state->Current()->title, "Arriving");
            // The place chosen while it arrived, past the Previous line.
            EXPECT_EQ(state->SelectedLine(), 1);
            EXPECT_TRUE(state->IsPreviousLine(0));
            // Going back makes A current again, as the same object out of the cache, so the
            // failing pass starts from the same place as this one.
            state->PreviousMenu();
        } else {
            EXPECT_EQ(state->Shown(), earlier);
        }
        EXPECT_EQ(state->Current(), earlier);
    }
}

// Leaving takes two stages when a transfer is busy: the request marks it Aborted, and a later tick
// reports that the window may close once the slot is free. An aborted slot that is not yet closed
// still counts as busy.
TEST_F(BrowserStateTest, ExitWaitsForTheTransfersItAbortsAndTheTickCloses) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const int slot = AttachConnectionForTesting(pair[0], "busy");
    ASSERT_GE(slot, 0);
    SetSlotState(slot, Receiving, 10);
    EXPECT_EQ(state->RequestExit(), ExitStep::WaitForTransfers);
    EXPECT_EQ(GetSlotState(slot), Aborted);
    EXPECT_FALSE(state->OnTick().close); // still busy
    CloseConnection(slot);
    EXPECT_TRUE(state->OnTick().close);
    EXPECT_FALSE(ClosingDown);
    // With nothing under way, or chosen again while waiting: at once.
    EXPECT_EQ(state->RequestExit(), ExitStep::CloseNow);
    // Set by hand to represent an exit that is already waiting. The request has to clear the flag
    // again, since it is not part of the state and would carry over into later tests.
    ClosingDown = true;
    EXPECT_EQ(state->RequestExit(), ExitStep::CloseNow);
    EXPECT_FALSE(ClosingDown);
    close(pair[1]);
}

TEST_F(BrowserStateTest, BookmarksAreSavedAndLoadedByTheModel) {
    const CGopherDirItem a = CachedMenu("A", 2);
    ASSERT_TRUE(state->NavigateTo(a, true, -1));
    ASSERT_TRUE(state->MarkMenu());
    const std::string path = home.File("marks.gbm");
    // The path that the scripted file dialog will give when the save asks for one.
    desktop.fileAnswers = {path};
    EXPECT_TRUE(SaveBookmarks(*state, false));
    EXPECT_EQ(state->Bookmarks().changeCount, 0);
    // Another mark, then Load: a cancelled save offer changes nothing.
    ASSERT_TRUE(state->MarkMenu());
    // The second mark has made the list differ from its file, so loading offers to save first.
    // Cancel stops the load with both bookmarks kept; No goes on and discards them for the one in
    // the file.
    desktop.boxAnswers = {BoxAnswer::Cancel};
    EXPECT_FALSE(LoadBookmarks(*state, &path));
    EXPECT_EQ(state->Bookmarks().Count(), 2);
    // Not saving: the file's one bookmark replaces the list.
    desktop.boxAnswers = {BoxAnswer::No};
    EXPECT_TRUE(LoadBookmarks(*state, &path));
    EXPECT_EQ(state->Bookmarks().Count(), 1);
    EXPECT_EQ(state->Bookmarks().fileName, path);
    EXPECT_EQ(state->Bookmarks().changeCount, 0);
    // A file that is not there: a box, and nothing changes.
    const std::string missing = home.File("none.gbm");
    EXPECT_FALSE(AppendBookmarks(*state, &missing));
    EXPECT_EQ(desktop.boxes.back().text, "Could not open menu file: " + missing);
    EXPECT_EQ(state->Bookmarks().Count(), 1);
}

// A file is read until the list holds as many entries as a menu may; what
// is left over is said, as for a menu cut short.
TEST_F(BrowserStateTest, BookmarkFilesAreReadUpToTheListsLimit) {
    CGopherMenu five;
    for (int i = 0; i < 5; ++i)
        five.Append(std::make_unique<CGopherDirItem>("M" + std::to_string(i), 70, "h", "/m"));
    const std::string path = home.File("five.gbm");
    ASSERT_TRUE(WriteBookmarkFile(path, five));
    // The limit counts the entries already in the list, while the message counts the records taken
    // from the file: with 2 present and a limit of 3 it says 1, not 3. Five records with a limit
    // of 5 fit exactly, so nothing is reported.
    const struct {
        int before, limit, after;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, 5, 5, {}},
        {0, 6, 5, {}},
        {0, 3, 3, {"I'm Sorry but: This bookmark file was cut after 3 records"}},
        {2, 3, 3, {"I'm Sorry but: This bookmark file was cut after 1 records"}},
    };
    for (const auto& c : cases) {
        desktop.boxes.clear();
        CGopherMenu list;
        for (int i = 0; i < c.before; ++i)
            list.Append(std::make_unique<CGopherDirItem>("Had", 70, "h", "/had"));
        // Opened anew for each case, so that reading starts at the first record again.
        BookmarkFileHandle file = OpenBookmarkFile(path);
        ASSERT_TRUE(file);
        ReadBookmarks(file.get(), list, c.limit);
        EXPECT_EQ(list.Count(), c.after) << c.limit;
        // Records go behind the entries already there, so the first one read is at index `before`.
        EXPECT_EQ(list.At(c.before)->displayName, "M0");
        std::vector<std::string> boxes;
        for (const RecordedBox& box : desktop.boxes)
            boxes.push_back(box.caption + ": " + box.text);
        EXPECT_EQ(boxes, c.boxes) << c.limit;
    }
}

} // namespace
} // namespace corvane::test
