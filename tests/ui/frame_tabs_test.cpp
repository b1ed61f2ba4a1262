#include "frame_fixture.h"

#include "history/history_recorder.h"
#include "history/history_store.h"
#include "support/scripted_server.h"
#include "ui/dialogs/history_search_dialog.h"

#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

namespace corvane::test {
namespace {

using FrameTabs = FrameTest;

std::string Listing(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all + ".\r\n";
}

void Key(CGopherFrame& frame, Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    QTest::keyClick(frame.ClientArea(), key, mods);
}

// Ctrl+T and a middle click open tabs, each with its own menu and trail;
// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+number switch; Ctrl+W closes, and the
// tab bar shows only while there are two tabs or more.
TEST_F(FrameTabs, NewTabsSwitchAndClose) {
    Start();
    ASSERT_NE(frame->TabBar(), nullptr);
    EXPECT_FALSE(frame->TabBar()->isVisibleTo(frame.get()));
    ShowBuiltMenu("Alpha", 4);
    BrowserState* first = &frame->State();

    Key(*frame, Qt::Key_T);
    Settle();
    ASSERT_EQ(frame->Tabs().Count(), 2);
    EXPECT_NE(&frame->State(), first);
    EXPECT_TRUE(frame->State().ShowingBookmarks()); // no home server here
    EXPECT_TRUE(frame->TabBar()->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->TabBar()->count(), 2);
    EXPECT_EQ(frame->TabBar()->currentIndex(), 1);

    Key(*frame, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(&frame->State(), first);
    EXPECT_EQ(WindowTitle(), "Alpha");
    EXPECT_EQ(frame->TabBar()->tabText(0), QStringLiteral("Alpha"));

    // A middle click on a line opens it in a third tab, in front; the
    // first tab keeps its menu and its one-entry trail.
    CGopherMenu* beta = nullptr;
    {
        auto source = std::make_unique<CGopherDirItem>("Beta", 70, "cache.invalid", "/Beta");
        auto menu = std::make_unique<CGopherMenu>(*source);
        CreateItem('0', "Beta doc", 70, "cache.invalid", "/Beta/doc", '\0', menu.get());
        beta = menu.get();
        frame->State().Cache().PutMenu(std::move(menu));
        CGopherMenu* alpha = frame->State().Current();
        CreateItem('1', "Beta", 70, "cache.invalid", "/Beta", '\0', alpha);
        frame->RelayoutClient();
    }
    QTest::mouseClick(frame->ClientArea(), Qt::MiddleButton, Qt::NoModifier, LinePoint(4));
    Settle();
    ASSERT_EQ(frame->Tabs().Count(), 3);
    EXPECT_EQ(frame->Tabs().ActiveIndex(), 1); // right of the tab it came from
    EXPECT_EQ(frame->State().Current(), beta);
    EXPECT_EQ(WindowTitle(), "Beta");
    EXPECT_EQ(first->Current()->title, "Alpha");
    EXPECT_EQ(first->History().Count(), 1);

    // Ctrl+Enter on a selected line does the same.
    Key(*frame, Qt::Key_1);
    Settle();
    EXPECT_EQ(&frame->State(), first);
    {
        auto source = std::make_unique<CGopherDirItem>("Beta", 70, "cache.invalid", "/Beta");
        auto menu = std::make_unique<CGopherMenu>(*source);
        CreateItem('0', "Beta doc", 70, "cache.invalid", "/Beta/doc", '\0', menu.get());
        frame->State().Cache().PutMenu(std::move(menu));
    }
    frame->State().Select(4);
    Key(*frame, Qt::Key_Return);
    Settle();
    ASSERT_EQ(frame->Tabs().Count(), 4);
    EXPECT_EQ(frame->Tabs().ActiveIndex(), 1);
    EXPECT_EQ(WindowTitle(), "Beta");

    Key(*frame, Qt::Key_1);
    Settle();
    Key(*frame, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(frame->Tabs().ActiveIndex(), 3);

    while (frame->Tabs().Count() > 1) {
        Key(*frame, Qt::Key_W);
        Settle();
    }
    EXPECT_FALSE(frame->TabBar()->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->IsClosed());
    // The last Ctrl+W is Exit.
    Key(*frame, Qt::Key_W);
    ASSERT_TRUE(PumpUntil([this] { return frame->IsClosed(); }));
    for (const auto& box : desktop.boxes)
        ADD_FAILURE() << box.text;
}

// A line that cannot be opened leaves no empty tab behind: the window is
// back on the tab it came from, and the failure is told.
TEST_F(FrameTabs, ATabWhoseItemFailsGoesAgain) {
    ScriptedServer server({ReceiveUntil("\n"), ResetConnection()});
    Start();
    ShowBuiltMenu("Alpha", 2);
    BrowserState* first = &frame->State();
    CreateItem('1', "Broken", server.port(), "127.0.0.1", "/broken", '\0', first->Current());
    frame->RelayoutClient();
    QTest::mouseClick(frame->ClientArea(), Qt::MiddleButton, Qt::NoModifier, LinePoint(2));
    ASSERT_TRUE(PumpUntil([this] { return !desktop.boxes.empty(); }));
    Settle();
    EXPECT_EQ(frame->Tabs().Count(), 1);
    EXPECT_EQ(&frame->State(), first);
    EXPECT_EQ(WindowTitle(), "Alpha");
}

// While a new tab's menu arrives its address field shows no address of the
// empty stand-in it started with.
TEST_F(FrameTabs, ANewTabShowsNoAddressBeforeItsMenu) {
    ScriptedServer held(
        {ReceiveUntil("\n"), SendPiece(MenuLine('0', "Only", "/1", 70)), HoldOpen()});
    Start();
    ShowBuiltMenu("Alpha", 2);
    CreateItem('1', "Held", held.port(), "127.0.0.1", "/held", '\0', frame->State().Current());
    frame->RelayoutClient();
    QTest::mouseClick(frame->ClientArea(), Qt::MiddleButton, Qt::NoModifier, LinePoint(2));
    ASSERT_TRUE(PumpUntil([this] { return frame->State().Previewing(); }));
    ASSERT_EQ(frame->Tabs().Count(), 2);
    EXPECT_EQ(frame->AddressField()->text(), QString());
    SetSlotState(SlotOf("Held"), Aborted);
    Settle(3000);
}

// A word of a menu read earlier is found with Ctrl+H, and Enter opens it.
TEST_F(FrameTabs, SearchHistoryFindsAnEarlierPagesWord) {
    ScriptedServer server({Reply(Listing({MenuLine('0', "Notes on aardvarks", "/notes", 70)})),
                           Reply(Listing({MenuLine('0', "Something else", "/else", 70)})),
                           Reply(Listing({MenuLine('0', "Notes on aardvarks", "/notes", 70)}))});
    Start();
    ASSERT_NE(frame->History(), nullptr);
    CGopherDirItem zoo("Zoo", server.port(), "127.0.0.1", "/zoo");
    CGopherDirItem other("Other", server.port(), "127.0.0.1", "/other");
    ASSERT_TRUE(Navigate(zoo, true, -1));
    ASSERT_TRUE(Navigate(other, true, -1));
    Command(CommandId::FlushCache);

    Key(*frame, Qt::Key_H);
    Settle();
    HistorySearchDialog* search = frame->HistorySearch();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->isVisible());
    QTest::keyClicks(search->SearchField(), "aardv");
    ASSERT_TRUE(PumpUntil([search] { return search->Hits()->topLevelItemCount() > 0; }));
    QTreeWidgetItem* hit = search->Hits()->topLevelItem(0);
    EXPECT_EQ(hit->text(0), QStringLiteral("Zoo"));
    EXPECT_EQ(hit->text(1), QStringLiteral("Notes on aardvarks"));
    EXPECT_EQ(search->Hits()->topLevelItemCount(), 1);

    QTest::keyClick(search->SearchField(), Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([this] { return WindowTitle() == "Zoo"; }));
    Settle();
    EXPECT_EQ(server.Connections(), 3);
    EXPECT_TRUE(desktop.boxes.empty());
}

// With Remember History off nothing is recorded.
TEST_F(FrameTabs, NothingIsRecordedWhileHistoryIsOff) {
    Start();
    Command(CommandId::RememberHistory);
    EXPECT_EQ(frame->History(), nullptr);
    ShowBuiltMenu("Secret", 2);
    Command(CommandId::RememberHistory);
    ASSERT_NE(frame->History(), nullptr);
    ShowBuiltMenu("Public", 2);
    frame->History()->Flush();
    HistoryStore store(DefaultHistoryPath());
    EXPECT_TRUE(store.Search("secret").empty());
    EXPECT_EQ(store.Search("public").size(), 1u);
}

} // namespace
} // namespace corvane::test
