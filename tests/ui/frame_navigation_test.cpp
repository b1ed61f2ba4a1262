/*
 * Opens menus and documents against scripted servers on the loopback address and checks what the
 * frame shows, what it keeps in history and cache, and which requests reach the servers. A menu
 * that is left for another goes to the cache, so connection counts tell a cached menu from a
 * fetched one. The bookmarks and the history are special lists shown over the current menu, with a
 * depth that returns to 0 when a normal menu is back. Fetches run while the event loop keeps
 * turning, so later tests send keys, open lists and start a second fetch in the middle of one. The
 * last tests cover markers, whose pop-up or form runs from inside a click.
 */
#include "frame_fixture.h"

#include "browser/browser_state.h"
#include "items/gopher_url.h"
#include "support/pygopherd_server.h"
#include "support/scripted_server.h"
#include "ui/document_window.h"
#include "ui/qt_desktop.h"
#include "ui/text_view.h"
#include "ui/text_viewer_window.h"

#include <QScrollBar>

#include <QAction>
#include <QDir>

namespace corvane::test {
namespace {

using FrameNavigation = FrameTest;

// A loopback port where nothing listens any more.
uint16_t DeadPort() {
    // The server exists just long enough to be given a port; its destructor runs after the return
    // value is copied, so a later connection finds no listener.
    ScriptedServer closed(Reply(""));
    return closed.port();
}

// Joins menu lines that already carry their own line ends and adds the lone dot that closes a
// Gopher menu. No lines at all still give a valid, empty menu.
std::string Listing(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all + ".\r\n";
}

TEST_F(FrameNavigation, HistoryAndCacheWalkAThenBThenPrevious) {
    // B's server comes first because A's listing has to contain its port.
    ScriptedServer serverB(Reply(Listing({MenuLine('0', "Readme", "/b/readme", 70)})));
    ScriptedServer serverA(Reply(
        Listing({MenuLine('1', "B", "/b", serverB.port()), MenuLine('0', "Doc", "/doc", 70)})));
    Start();
    CGopherDirItem a("A", serverA.port(), "127.0.0.1", "/a");

    ASSERT_TRUE(Navigate(a, true, -1));
    frame->RelayoutClient();
    // A plain Gopher request is the selector followed by CR LF and nothing else.
    EXPECT_EQ(serverA.Received(0), "/a\r\n");
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_EQ(frame->State().PreviousShown(), 0);
    EXPECT_EQ(frame->LineText(0).toStdString(), " B");
    EXPECT_EQ(frame->State().SpecialDepth(), 0);

    // Open B from A: the history holds two entries, line 0 leads back.
    Command(CommandId::SelectNextLine);
    Command(CommandId::FetchItem);
    EXPECT_EQ(WindowTitle(), "B");
    ASSERT_EQ(frame->State().History().Count(), 2);
    EXPECT_EQ(frame->State().History().At(1)->displayName, "B");
    EXPECT_EQ(frame->State().PreviousShown(), 1);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( A )");
    EXPECT_STREQ(frame->State().Current()->At(0)->GetIcon(), kImagePrevious);
    EXPECT_STREQ(frame->State().Current()->At(0)->GetIconPressed(), kImagePreviousPressed);
    EXPECT_EQ(frame->LineText(1).toStdString(), " Readme");
    // A went into the cache when B took its place.
    EXPECT_EQ(frame->State().Cache().Count(), 1u);

    // Previous Menu: A comes from the cache and shows no Previous line.
    Command(CommandId::PreviousMenu);
    // Still one connection: A was not fetched a second time. Its entry stays in the history, while
    // B's has been removed.
    EXPECT_EQ(serverA.Connections(), 1);
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_EQ(frame->State().PreviousShown(), 0);
    EXPECT_EQ(frame->LineText(0).toStdString(), " B");
    EXPECT_EQ(frame->State().SelectedLine(), -1);

    // B again, from the cache this time.
    Command(CommandId::SelectNextLine);
    Command(CommandId::FetchItem);
    EXPECT_EQ(serverB.Connections(), 1);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( A )");

    // Fetch Item on the Previous line is Previous Menu.
    Command(CommandId::SelectNextLine);
    ASSERT_EQ(frame->State().SelectedLine(), 0);
    Command(CommandId::FetchItem);
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_EQ(frame->State().History().Count(), 1);

    // After Flush Cache, Previous Menu fetches A again; with one history
    // entry it reopens that entry without removing it.
    Command(CommandId::FlushCache);
    EXPECT_EQ(frame->State().Cache().Count(), 0u);
    Command(CommandId::PreviousMenu);
    // The second connection shows that flushing took effect and that the reopened entry went back
    // to its server.
    EXPECT_EQ(serverA.Connections(), 2);
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(FrameNavigation, AFailedOpenLeavesMenuSelectionAndHistory) {
    Start();
    // The pointer is kept to check below that the very same menu object is still current, not an
    // equal one built again.
    CGopherMenu* shown = ShowBuiltMenu("A", 3);
    Command(CommandId::SelectNextLine);
    CGopherDirItem dead("Dead", DeadPort(), "127.0.0.1", "/x");
    // The old menu must stay in place until the new one has arrived; giving it up when the fetch
    // starts would leave nothing to show after this failure.
    EXPECT_FALSE(Navigate(dead, true, -1));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    EXPECT_EQ(frame->State().Current(), shown);
    EXPECT_EQ(frame->State().SelectedLine(), 0);
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_EQ(WindowTitle(), "A");
}

TEST_F(FrameNavigation, FlipReturnsToTheSameMenuAtTheSameTopLine) {
    Start();
    frame->resize(400, 200);
    CGopherMenu* a = ShowBuiltMenu("A", 40);
    ASSERT_GT(frame->State().Cursor().MaxTopLine(), 7);
    QScrollBar* bar = frame->VerticalBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(7);
    bar->setSliderDown(false);
    ASSERT_EQ(frame->State().TopLine(), 7);

    // A right click in the client area flips between the menu and the bookmarks, so the second
    // click below has to undo the first.
    QTest::mouseClick(frame->ClientArea(), Qt::RightButton, {}, LinePoint(2));
    Settle();
    EXPECT_EQ(frame->State().Current(), &frame->State().Bookmarks());
    EXPECT_EQ(WindowTitle(), "Book Marks [Untitled]");
    EXPECT_EQ(frame->State().SpecialDepth(), 1);
    // The item to flip back to is kept while the special list is shown; without it the second flip
    // would have no target.
    ASSERT_TRUE(frame->State().FlipItem());
    EXPECT_EQ(frame->State().FlipItem()->displayName, "A");
    EXPECT_EQ(frame->State().TopLine(), 0);

    QTest::mouseClick(frame->ClientArea(), Qt::RightButton, {}, LinePoint(2));
    Settle();
    EXPECT_EQ(frame->State().Current(), a);
    EXPECT_EQ(frame->State().TopLine(), 7);
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_EQ(frame->State().SpecialDepth(), 0);

    // History, then Show Bookmarks, then Flip: back to A.
    Command(CommandId::History);
    EXPECT_EQ(WindowTitle(), "History");
    EXPECT_EQ(frame->State().Current(), &frame->State().History());
    Command(CommandId::ShowBookmarks);
    // The history and the bookmarks each add one level. The flip that follows leaves both at once
    // and returns to A, not to the history.
    EXPECT_EQ(frame->State().SpecialDepth(), 2);
    Command(CommandId::Flip);
    EXPECT_EQ(frame->State().Current(), a);
    EXPECT_EQ(frame->State().History().Count(), 1);
}

TEST_F(FrameNavigation, TheStartItemOpensInPlaceOfGoHome) {
    ScriptedServer server(Reply(Listing({MenuLine('0', "Hello", "/hello", 70)})));
    SetIni("InitialConnection", "GopherServer", "127.0.0.1");
    // The home server is set to a dead port on purpose: had Go Home run at the start, it would
    // have raised a box, which the check for no boxes would catch.
    SetIni("InitialConnection", "GopherPort", std::to_string(DeadPort()));
    Start(std::make_unique<CGopherDirItem>("Start", server.port(), "127.0.0.1", "/start"));
    // The start item opens from the event loop after Start returns, so the test waits for its
    // history entry.
    ASSERT_TRUE(PumpUntil([this] { return frame->State().History().Count() == 1; }));
    EXPECT_EQ(server.Received(0), "/start\r\n");
    EXPECT_EQ(WindowTitle(), "Start");
    EXPECT_EQ(frame->LineText(0).toStdString(), " Hello");
    EXPECT_TRUE(desktop.boxes.empty()); // Go Home did not run

    // Go Home builds the home item afresh from the settings.
    frame->State().Settings().TopTitle = "Changed";
    Command(CommandId::GoHome);
    // The home item is replaced before the fetch is known to succeed, so it shows the new title
    // although the fetch fails and Start stays on screen.
    EXPECT_EQ(frame->State().HomeItem()->displayName, "Changed");
    ASSERT_EQ(desktop.boxes.size(), 1u); // nothing listens there
    EXPECT_EQ(WindowTitle(), "Start");
}

// corvane gopher://host/0/file.txt: the document opens as from a menu line,
// and the window shows the home menu beneath it, never an empty page.
TEST_F(FrameNavigation, AStartAtADocumentOpensItOverTheHomeMenu) {
    // The replies are used one per connection in this order, so the home menu has to be asked for
    // before the document. The two Received checks below confirm that order.
    ScriptedServer server(
        std::vector<ServerScript>{Reply(Listing({MenuLine('0', "Notes", "/notes.txt", 70)})),
                                  Reply("Dear reader,\r\nthese are the notes.\r\n.\r\n")});
    SetIni("InitialConnection", "GopherServer", "127.0.0.1");
    SetIni("InitialConnection", "GopherPort", std::to_string(server.port()));
    SetIni("InitialConnection", "TopTitle", "Home Menu");
    // Points the temporary directory into the test's own home directory, so files written for the
    // document stay out of the real one.
    SetIni("files", "TmpDir", home.File("tmp"));
    const std::string address =
        "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/notes.txt";
    GopherUrl url;
    std::string error;
    // Stops the test on a bad address, as the item built below depends on the parsed parts.
    ASSERT_TRUE(ParseGopherUrl(address, url, error)) << error;
    Start(ItemFromUrl(url, address));
    ASSERT_TRUE(PumpUntil([] { return DocumentWindows().size() == 1; }));
    auto* text = dynamic_cast<TextViewerWindow*>(DocumentWindows().front());
    ASSERT_NE(text, nullptr);
    // The window can exist before its text has arrived, so waiting for the window alone is not
    // enough to read the editor.
    ASSERT_TRUE(PumpUntil([text] { return text->Loaded(); }));
    // The line ends arrive as CR LF and read back as LF, and the closing dot line is not part of
    // the text.
    EXPECT_EQ(text->Editor()->toPlainText().toStdString(), "Dear reader,\nthese are the notes.\n");
    ASSERT_EQ(server.Connections(), 2);
    // The home item has an empty selector, so its request is a bare line end.
    EXPECT_EQ(server.Received(0), "\r\n");
    EXPECT_EQ(server.Received(1), "/notes.txt\r\n");
    // The home menu is current, with its line drawn and its history kept.
    ASSERT_NE(frame->State().Current(), nullptr);
    EXPECT_EQ(WindowTitle(), "Home Menu");
    ASSERT_EQ(frame->LineCount(), 1);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Notes");
    EXPECT_GE(frame->State().History().Count(), 1);
    EXPECT_TRUE(desktop.boxes.empty());
    CloseDocumentWindows();
    // Carries out pending deleteLater calls now; the ordinary event pumping in a test does not
    // reliably do so, and windows could otherwise outlive it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// With the home server down, the start falls back to the bookmarks: the
// document still opens and the window shows a list.
TEST_F(FrameNavigation, AStartAtADocumentWithTheHomeServerDownShowsTheBookmarks) {
    // One reply is enough: the home menu is sought on the dead port, so the document is the first
    // request this server sees.
    ScriptedServer server(Reply("Only text.\r\n.\r\n"));
    SetIni("InitialConnection", "GopherServer", "127.0.0.1");
    SetIni("InitialConnection", "GopherPort", std::to_string(DeadPort()));
    SetIni("files", "TmpDir", home.File("tmp"));
    GopherUrl url;
    std::string error;
    const std::string address = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/t";
    ASSERT_TRUE(ParseGopherUrl(address, url, error)) << error;
    Start(ItemFromUrl(url, address));
    ASSERT_TRUE(PumpUntil([] { return DocumentWindows().size() == 1; }));
    EXPECT_EQ(server.Received(0), "/t\r\n");
    // A start needs something to show beneath the document, and the bookmarks are there without
    // any network.
    EXPECT_EQ(frame->State().Current(), &frame->State().Bookmarks());
    EXPECT_EQ(desktop.boxes.size(), 1u); // the home server's failure
    CloseDocumentWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FrameNavigation, ARealGopherPlusServerFillsTheWindow) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    Start();
    frame->resize(560, 320);
    // An empty selector asks a Gopher server for its root menu.
    CGopherDirItem root("Fixture root", server.port(), "127.0.0.1", "");
    ASSERT_TRUE(Navigate(root, true, -1));
    frame->RelayoutClient();
    EXPECT_TRUE(desktop.boxes.empty());
    ASSERT_GE(frame->LineCount(), 4);
    bool sawMarker = false;
    for (int i = 0; i < frame->LineCount(); ++i) {
        const CGopherItem* item = frame->State().Current()->At(i);
        // Both conditions must hold for the same item: the Gopher+ flag and an actual marker. One
        // such line is enough.
        sawMarker = sawMarker || (item->Has(GopherPlus) && item->GetMarker());
    }
    EXPECT_TRUE(sawMarker);
    const QString path = QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR))
                             .filePath(QStringLiteral("frame_pygopherd.png"));
    EXPECT_TRUE(frame->grab().save(path));
}

// A server that sends one byte every 50 ms.
TEST_F(FrameNavigation, ATricklingServerKeepsTheWindowAlive) {
    // The size and pace of the reply set the test's timing: at 50 ms a byte, 16 pauses make 800
    // ms, so a listing longer than that is still arriving when the timers at 300 and 600 ms fire.
    ScriptedServer server(Reply(Listing({MenuLine('0', "T", "/t", 70)}), 1, 50));
    Start();
    CGopherMenu* a = ShowBuiltMenu("A", 5);
    CGopherDirItem slow("Slow", server.port(), "127.0.0.1", "/slow");

    int paintsBefore = 0;
    // The starting values are ones a working run cannot leave behind: if a timer never fires, -1
    // is not greater than the earlier paint count and -2 matches no line.
    int paintsDuring = -1;
    int selectedAfterKey = -2;
    int selectedAfterClick = -2;
    bool historyShownDuring = false;
    int operationsDuring = 0;
    // Both timers are set before Navigate, which does not return until the fetch is over; they
    // fire from the event loop that runs inside it.
    After(300, [&] {
        paintsBefore = frame->PaintPasses();
        // This asks for a repaint without doing it. The paint happens when the loop gets to it, so
        // the count is compared by the second timer, 300 ms later.
        frame->ClientArea()->update();
        // The keys work while the fetch waits.
        QTest::keyClick(frame->ClientArea(), Qt::Key_Down);
        selectedAfterKey = frame->State().SelectedLine();
        QTest::mouseClick(frame->ClientArea(), Qt::LeftButton, {}, LinePoint(2));
        selectedAfterClick = frame->State().SelectedLine();
    });
    After(600, [&] {
        paintsDuring = frame->PaintPasses();
        operationsDuring = frame->OperationsRunning();
        frame->CommandAction(CommandId::History)->trigger();
        historyShownDuring = frame->State().Current() == &frame->State().History();
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Navigate(slow, true, -1));
    // Guards the test itself: a fetch that ended early would have let the timers run after it and
    // not during it.
    EXPECT_GT(clock.elapsed(), 800);
    EXPECT_EQ(operationsDuring, 1);
    EXPECT_GT(paintsDuring, paintsBefore);
    EXPECT_EQ(selectedAfterKey, 0);
    EXPECT_EQ(selectedAfterClick, 2);
    EXPECT_TRUE(historyShownDuring);
    // The fetch finished last, so its menu is shown; A went to the cache
    // when the history was opened.
    EXPECT_EQ(WindowTitle(), "Slow");
    EXPECT_EQ(frame->LineText(1).toStdString(), " T");
    // The arriving menu replaces the history list that was open and ends the special view, so no
    // level is left over.
    EXPECT_EQ(frame->State().SpecialDepth(), 0);
    ASSERT_EQ(frame->State().Cache().Count(), 1u);
    // The cached menu is the same object that was shown before; it was moved there, not copied.
    EXPECT_EQ(frame->State().Cache().Entries().front().menu.get(), a);
}

TEST_F(FrameNavigation, TwoNavigationsRunSideBySideAndTheLastToFinishIsShown) {
    // The two listings are equally long, so the pace decides. With 20 bytes, this one needs about
    // 400 ms and starts at 100, ending near 500; the other needs about 800. Changing delays or
    // lengths must keep that order.
    ScriptedServer fast(Reply(Listing({MenuLine('0', "F", "/f", 70)}), 1, 20));
    ScriptedServer slow(Reply(Listing({MenuLine('0', "S", "/s", 70)}), 1, 40));
    Start();
    CGopherDirItem first("First", slow.port(), "127.0.0.1", "/first");
    CGopherDirItem second("Second", fast.port(), "127.0.0.1", "/second");
    bool firstResult = false, secondResult = false;
    // The first starts first and finishes last; the second starts while the
    // first waits and is not held up by it.
    frame->RunOperation([&] { firstResult = frame->State().NavigateTo(first, true, -1); });
    std::string titleAfterSecond;
    // Filled in at the moment the second fetch ends; it stays 0 if no slot carries the first
    // fetch's name by then.
    uint32_t firstCountWhenSecondEnded = 0;
    After(100, [&] {
        frame->RunOperation([&] {
            secondResult = frame->State().NavigateTo(second, true, -1);
            // Read inside the operation, right after the fetch, because the first menu will have
            // replaced this title by the time the test goes on.
            titleAfterSecond = WindowTitle();
            for (int slot = 0; slot < kSlotCount; ++slot)
                if (GetSlotInfo(slot).displayName == "First")
                    firstCountWhenSecondEnded = GetSlotInfo(slot).receivedCount;
        });
    });
    // The lambdas write to local variables by reference, so both operations must have ended before
    // the function does.
    Settle();
    EXPECT_TRUE(firstResult);
    EXPECT_TRUE(secondResult);
    EXPECT_EQ(titleAfterSecond, "Second");
    // The first went on receiving while the second ran.
    EXPECT_GT(firstCountWhenSecondEnded, 2u);
    EXPECT_EQ(WindowTitle(), "First");
    // History in the order the fetches finished.
    ASSERT_EQ(frame->State().History().Count(), 2);
    // An entry is added when a fetch finishes, not when it starts, so the one started later comes
    // first here and becomes the target of the Previous line.
    EXPECT_EQ(frame->State().History().At(0)->displayName, "Second");
    EXPECT_EQ(frame->State().History().At(1)->displayName, "First");
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( Second )");
    ASSERT_EQ(frame->State().Cache().Count(), 1u);
    EXPECT_EQ(frame->State().Cache().Entries().front().menu->title, "Second");
}

// What a probe item saw while its marker pop-up was open.
struct ProbeRecord {
    // Kept outside the item and owned by the test, so it can still be read once the item is gone.
    bool destroyed = false;
    bool pressedDuring = false;
    bool aliveAfterDuring = false;
    // Work to run while the pop-up is open; left empty, the pop-up does nothing but record.
    std::function<void()> during;
};

// An item whose marker pop-up runs other commands while it is open.
class PopupProbeItem : public CGopherDocItem {
public:
    explicit PopupProbeItem(ProbeRecord& record)
        : CGopherDocItem('0', "Probe", 70, "h", "/p"), record_(record) {
        // Gives the item its marker cell; on an item that is not Gopher+, a click there would beep
        // and open no pop-up.
        MarkGopherPlus();
    }
    ~PopupProbeItem() override { record_.destroyed = true; }
    // Stands in for the modal pop-up: the body runs in the middle of the frame's click handling,
    // where a real pop-up would let other commands through.
    int ShowMarkerMenu(int, int) override {
        record_.pressedDuring = Has(MarkerPressed);
        if (record_.during)
            record_.during();
        // Read before returning into the click handler, so it tells whether the item survived the
        // commands that dropped its menu.
        record_.aliveAfterDuring = !record_.destroyed;
        return 0;
    }

private:
    ProbeRecord& record_;
};

// Opening the history sends the menu to the cache and flushing removes it there, while a method of
// one of its items is still running. The frame must keep the menu alive until the click ends and
// release it then, or the click would go on with a destroyed item.
TEST_F(FrameNavigation, AMenuLeftDuringAPopupLivesUntilTheClickEnds) {
    Start();
    ProbeRecord record;
    CGopherDirItem source("P", 70, "cache.invalid", "/p");
    auto menu = std::make_unique<CGopherMenu>(source);
    menu->Append(std::make_unique<PopupProbeItem>(record));
    frame->State().Cache().PutMenu(std::move(menu));
    ASSERT_TRUE(Navigate(source, true, -1));
    frame->RelayoutClient();
    // While the pop-up is open: the history (the menu goes to the cache),
    // then Flush Cache.
    record.during = [this] {
        Command(CommandId::History);
        Command(CommandId::FlushCache);
    };
    // The middle of the marker cell, which starts two cells and one pixel left of the text: with
    // TextX 50 and cells of 20, that is 9 plus 10, so 19.
    const int markerX =
        frame->TextX() - 2 * frame->Metrics().cellWidth - 1 + frame->Metrics().cellWidth / 2;
    frame->ClickAt(markerX, frame->Metrics().lineHeight / 2);
    EXPECT_TRUE(record.pressedDuring);
    EXPECT_TRUE(record.aliveAfterDuring);
    // Together with the check before it, this fixes the moment: alive after the commands, gone
    // once the click has returned.
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(frame->State().MarkerPopupLine(), 0);
    EXPECT_EQ(frame->State().Current(), &frame->State().History());
    EXPECT_EQ(frame->State().Cache().Count(), 0u);
}

// A click on the ASK marker opens the item as Fetch Item does: the item's
// attributes are fetched and its form comes up; the cancelled form fetches
// nothing.
TEST_F(FrameNavigation, TheAskMarkerOpensTheForm) {
    SetIni("InitialConnection", "FetchAttributes", "8");
    ScriptedServer form(Reply("+-1\r\n+INFO: 0Form\t/form\t127.0.0.1\t70\t?\r\n"
                              "+ASK:\r\n Ask: Name?\tJoe\r\n"));
    // Created after the form's server, whose port goes into the menu line. The port 70 inside the
    // form's own reply is not the one contacted.
    ScriptedServer menu(
        Reply(Listing({"0Form\t/form\t127.0.0.1\t" + std::to_string(form.port()) + "\t?\r\n"})));
    Start();
    CGopherDirItem source("M", menu.port(), "127.0.0.1", "/m");
    ASSERT_TRUE(Navigate(source, true, -1));
    frame->RelayoutClient();
    ASSERT_EQ(frame->LineCount(), 1);
    // The question mark in the menu line's last field marks the item as having a form, before any
    // attributes are fetched.
    ASSERT_TRUE(frame->State().LineItem(0)->Has(HasAsk));
    const int markerX =
        frame->TextX() - 2 * frame->Metrics().cellWidth - 1 + frame->Metrics().cellWidth / 2;
    frame->ClickAt(markerX, frame->Metrics().lineHeight / 2);
    Settle();
    ASSERT_EQ(form.Connections(), 1);
    // The exclamation mark after the tab asks a Gopher+ server for the item's attributes and not
    // for its content. Sending the form would have made a second connection, which the count of 1
    // rules out.
    EXPECT_EQ(form.Received(0), "/form\t!\r\n");
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    ASSERT_GE(desktop.dialogs[0].controls.size(), 2u);
    // The text after "Ask:" is taken as it is, with its leading space.
    EXPECT_EQ(desktop.dialogs[0].controls[0].text, " Name?");
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(frame->State().History().Count(), 1);
}

} // namespace
} // namespace corvane::test
