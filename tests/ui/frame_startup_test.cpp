/*
 * Tests a window from construction to closing: its state before and after the posted start-up
 * commands, its menus, and what it asks before it goes. The tests drive the frame through
 * commands, mouse clicks and direct calls, then read the results from its state, its pixels, the
 * ini file or the recorded desktop. That desktop stands in for the user: message boxes and beeps
 * are recorded, and answers queued beforehand are handed back. An answer must therefore be queued
 * before the call that raises its box. Recorded boxes accumulate within a test, so their indexes
 * follow the order in which they were raised.
 */
#include "frame_fixture.h"

#include "support/viewer_sweep.h"
#include "ui/menu_view.h"
#include "ui/status_area.h"
#include "viewers/launched_viewers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {
namespace {

using FrameStartUp = FrameTest;

// Builds the frame by hand instead of through Start(), so that the state between construction and
// StartUp() can be checked. Settings must be in the ini file before the constructor runs.
TEST_F(FrameStartUp, BuildsTheWindowInOrderAndRunsThePostedCommands) {
    SetIni("InitialConnection", "TopTitle", "Home Menu");
    // Minus one ends up as the largest unsigned 32-bit value, which the Retention() check below
    // expects as 0xFFFFFFFF.
    SetIni("Menus", "MenuRetain", "-1");
    // An initial bookmark file: 800 runs before 406, so Go Home (no server)
    // shows the loaded list.
    const std::string marks = home.File("start.gbm");
    // Two records, each opened by a "#" line and ended by its port, with CRLF line ends. The count
    // of 2 after loading comes from here.
    home.Write("start.gbm", "#\r\nType=1\r\nName=Floodgap\r\nPath=\r\nHost=gopher.example\r\n"
                            "Port=70\r\n#\r\nType=0+\r\nName=About\r\nPath=/about\r\n"
                            "Host=gopher.example\r\nPort=70\r\n");
    SetIni("Menus", "InitialBookMarks", marks);

    frame = std::make_unique<CGopherFrame>(&desktop);
    EXPECT_EQ(WindowTitle(), "Gopher");
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    EXPECT_EQ(frame->State().MarkerPopupLine(), -1);
    EXPECT_EQ(frame->State().AttributePopupLine(), -1);
    // Asserted, not just expected, because the next lines dereference the item.
    ASSERT_TRUE(frame->State().HomeItem());
    EXPECT_EQ(frame->State().HomeItem()->type, '1');
    EXPECT_EQ(frame->State().HomeItem()->displayName, "Home Menu");
    ASSERT_TRUE(frame->State().Current());
    EXPECT_EQ(frame->State().Current()->Count(), 0);
    EXPECT_EQ(frame->State().Current()->title, "Home Menu");
    EXPECT_EQ(frame->State().Cache().Retention(), 0xFFFFFFFFu);
    EXPECT_EQ(frame->State().History().title, "History");
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [Untitled]");
    EXPECT_EQ(frame->State().SpecialDepth(), 0);
    EXPECT_EQ(frame->State().PreviousShown(), 0);
    EXPECT_FALSE(frame->State().FlipItem());
    EXPECT_EQ(frame->VerticalBar()->property("controlId").toInt(), 350);
    EXPECT_EQ(frame->HorizontalBar()->property("controlId").toInt(), 351);
    EXPECT_EQ(frame->Metrics().cellWidth, 21);
    EXPECT_EQ(frame->Metrics().cellHeight, 17);
    // A row must hold both the item's image cell and its text, so the taller of the two decides.
    EXPECT_EQ(frame->Metrics().lineHeight,
              std::max(frame->Metrics().cellHeight, frame->Metrics().textHeight));
    EXPECT_EQ(frame->Metrics().maxLineWidth, 81 * frame->Metrics().capsWidth);
    EXPECT_FALSE(frame->TimerRunning());

    frame->StartUp();
    EXPECT_TRUE(frame->isVisible());
    // Nothing ran yet: the commands wait for the event loop.
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);
    // The running timer shows that start-up has got through the event loop; the processEvents()
    // call after it delivers what is still queued before the bookmarks are examined.
    ASSERT_TRUE(PumpUntil([this] { return frame->TimerRunning(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->State().Bookmarks().Count(), 2);
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [" + marks + "]");
    // Compares addresses: the window shows the bookmark list itself and not a copy, so later
    // changes to the list are changes to the menu on screen.
    EXPECT_EQ(frame->State().Current(), &frame->State().Bookmarks());
    EXPECT_EQ(WindowTitle(), "Book Marks [" + marks + "]");
    EXPECT_EQ(frame->State().SpecialDepth(), 1);
    EXPECT_TRUE(desktop.boxes.empty());
}

// Text-coloured pixels in rows [top, bottom) of the menu area.
int TextPixels(QWidget* area, int top, int bottom) {
    // Bottom is exclusive, so the height is bottom - top and adjoining bands share no pixel row.
    const QImage image = area->grab(QRect(0, top, area->width(), bottom - top)).toImage();
    const QColor base = area->palette().color(QPalette::Base);
    // Each comparison adds 0 or 1. A pixel counts when its grey value is below half that of the
    // background: on white, 255 / 2 gives 127, so greys 0 to 126 count. This relies on dark text
    // over a light base.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < qGray(base.rgb()) / 2;
    return dark;
}

TEST_F(FrameStartUp, AWindowLeftWithoutLinesSaysWhatToDo) {
    Start(); // no home server: nothing to show
    ASSERT_EQ(frame->State().LineCount(), 0);
    // The hint's lines below the first two, where a one-line menu and its
    // line back draw nothing.
    const int top = 2 * frame->Metrics().lineHeight;
    // The band covers rows 2 to 5, counted from 0.
    const int bottom = 6 * frame->Metrics().lineHeight;
    // A lower bound instead of an exact count, since the number of dark pixels depends on the font
    // and its smoothing.
    EXPECT_GT(TextPixels(frame->ClientArea(), top, bottom), 100);
    // A menu that is present but has no lines must give the hint just as having nothing to show
    // does; one line is enough to remove it.
    ShowBuiltMenu("menu", 0);
    EXPECT_GT(TextPixels(frame->ClientArea(), top, bottom), 100);
    ShowBuiltMenu("other", 1);
    EXPECT_EQ(TextPixels(frame->ClientArea(), top, bottom), 0);
}

TEST_F(FrameStartUp, MainMenuHasEveryEntryInOrder) {
    struct Entry {
        std::string text;
        // For a separator only this field is looked at; its text and enabled values go unchecked.
        int id; // 0: separator
        bool enabled;
    };
    // As loaded, before any command changed a state.
    frame = std::make_unique<CGopherFrame>(&desktop);
    // Matched by position, popups and entries alike, so a new menu entry has to be added here at
    // the same place. A tab splits the visible name from the shortcut.
    const std::vector<std::pair<std::string, std::vector<Entry>>> expected = {
        {"&Commands",
         {{"&Go Home", 406, true},
          {"&Fetch Item", 407, true},
          {"&Info on Item", 360, true},
          {"&Previous Menu\tp", 150, true},
          {"F&orward\tAlt+Right", 901, false},
          {"&Reload\tF5", 900, true},
          {"&History", 151, true},
          {"F&lip", 154, true},
          {"Search Hi&story...\tCtrl+H", 925, true},
          {"", 0, true},
          {"New &Tab\tCtrl+T", 911, true},
          {"Open in New Ta&b\tCtrl+Enter", 924, false},
          {"Close Tab\tCtrl+W", 912, true},
          {"", 0, true},
          {"Go to &Address...\tCtrl+L", 906, true},
          {"Fin&d in Menu...\tCtrl+F", 902, true},
          {"Find &Next\tF3", 903, true},
          {"Copy &URL\tCtrl+C", 904, false},
          {"", 0, true},
          {"&Exit\tCtrl+Q", 107, true}}},
        {"&Options",
         {{"&Flush Cache", 128, true},
          {"&Copy Mode", 129, true},
          {"Fi&xed-pitch Font", 908, true},
          {"&Menu Font...", 910, true},
          {"&Gopher Set Up...", 405, true},
          {"&Network Set Up...", 122, true},
          {"&Viewer Set up...", 125, true},
          {"&Language Set up...", 126, true},
          {"&Server Set up...", 127, true},
          {"", 0, true},
          {"&Remember History", 926, true},
          {"Clear &History...", 927, true},
          {"Reopen &Tabs at Start", 928, true}}},
        {"&Bookmarks",
         {{"&Mark Item", 117, false},
          {"Mark Men&u", 118, true},
          {"", 0, true},
          {"Show &Bookmarks ", 116, true},
          {"&Hide Bookmarks ", 119, false},
          {"&Remove Bookmark", 120, false},
          {"&Clear All Bookmarks", 402, false},
          {"", 0, true},
          {"Crea&te Bookmark...", 123, true},
          {"&Edit Bookmark...", 124, false},
          {"", 0, true},
          {"&Load Bookmarks... ", 403, true},
          {"A&ppend Bookmarks... ", 714, true},
          {"&Save Bookmarks... ", 404, true},
          {"Save Bookmarks &As ... ", 121, true}}},
        {"&Help",
         {{"&Contents \tF1", 113, true},
          {"&Search", 114, true},
          {"", 0, true},
          {"&About Corvane...", 100, true}}},
    };
    const QList<QAction*> popups = frame->menuBar()->actions();
    // The sizes are asserted first because the loops index the real lists by the expected ones.
    ASSERT_EQ(popups.size(), static_cast<qsizetype>(expected.size()));
    for (size_t p = 0; p < expected.size(); ++p) {
        EXPECT_EQ(popups[p]->text().toStdString(), expected[p].first);
        const QList<QAction*> entries = popups[p]->menu()->actions();
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(expected[p].second.size()));
        for (size_t e = 0; e < expected[p].second.size(); ++e) {
            const Entry& want = expected[p].second[e];
            QAction* got = entries[e];
            SCOPED_TRACE(want.text);
            if (want.id == 0) {
                EXPECT_TRUE(got->isSeparator());
                continue;
            }
            // The text after the tab is the entry's shortcut, apart from its
            // name; it acts only inside the open menu (the keys go through
            // the accelerators).
            const size_t tab = want.text.find('\t');
            // "&Reload\tF5" gives the name "&Reload" and the shortcut F5. Without a tab, find()
            // returns npos and substr(0, npos) keeps the whole text. Spaces before the tab stay
            // part of the name, as in "&Contents ".
            EXPECT_EQ(got->text().toStdString(), want.text.substr(0, tab));
            if (tab == std::string::npos) {
                EXPECT_TRUE(got->shortcut().isEmpty());
            } else {
                EXPECT_EQ(got->shortcut(),
                          QKeySequence(QString::fromStdString(want.text.substr(tab + 1))));
                EXPECT_EQ(got->shortcutContext(), Qt::WidgetShortcut);
            }
            // The action carries its command number as data.
            EXPECT_EQ(got->data().toInt(), want.id);
            EXPECT_EQ(got->isEnabled(), want.enabled);
        }
    }
}

TEST_F(FrameStartUp, GrayingFollowsSelectionAndTheListShown) {
    Start();
    ShowBuiltMenu("A", 3);
    // Gives the bookmark list a line for the last case to select. The clone is the list's own
    // item, so the menu keeps its original.
    frame->State().Bookmarks().Append(frame->State().Current()->At(0)->Clone());
    const CommandId ids[] = {CommandId::FetchItem,      CommandId::MarkItem,
                             CommandId::RemoveBookmark, CommandId::EditBookmark,
                             CommandId::MarkMenu,       CommandId::ShowBookmarks,
                             CommandId::HideBookmarks,  CommandId::ClearBookmarks};
    struct Case {
        const char* state;
        std::function<void()> reach;
        std::vector<bool> enabled; // in the order of `ids`
    };
    // The cases build on each other: each reach() starts from the state the one before left, so
    // their order matters. The last one selects a line in the bookmark list that the fourth put on
    // screen.
    const std::vector<Case> cases = {
        {"fetched menu", [] {}, {false, false, false, false, true, true, false, false}},
        {"fetched menu, line selected",
         [this] { QTest::mouseClick(frame->ClientArea(), Qt::LeftButton, {}, LinePoint(1)); },
         {true, true, false, false, true, true, false, false}},
        {"history",
         [this] { Command(CommandId::History); },
         {false, false, false, false, false, true, false, false}},
        {"bookmarks",
         [this] { Command(CommandId::ShowBookmarks); },
         {false, false, false, false, false, false, true, true}},
        {"bookmarks, line selected",
         [this] { Command(CommandId::SelectNextLine); },
         {true, true, true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        c.reach();
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(frame->CommandAction(ids[i])->isEnabled(), c.enabled[i])
                << c.state << ": command " << ToInt(ids[i]);
    }
}

TEST_F(FrameStartUp, CopyModeAboutAndCommandsThatNeedALine) {
    Start();
    ShowBuiltMenu("A", 2);
    // The command toggles: the setting, the menu's check mark and the status strip must change
    // together, both on and off again.
    Command(CommandId::CopyMode);
    EXPECT_EQ(frame->State().Settings().CopyMode, 1);
    EXPECT_TRUE(frame->CommandAction(CommandId::CopyMode)->isChecked());
    EXPECT_TRUE(frame->StatusStrip()->CopyModeShown());
    Command(CommandId::CopyMode);
    EXPECT_EQ(frame->State().Settings().CopyMode, 0);
    EXPECT_FALSE(frame->CommandAction(CommandId::CopyMode)->isChecked());
    EXPECT_FALSE(frame->StatusStrip()->CopyModeShown());

    Command(CommandId::About);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, "About Corvane");
    EXPECT_EQ(desktop.boxes[0].text, std::string("Corvane\nVersion ") + CORVANE_VERSION);
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::Ok);

    // Without a selected or pop-up line these beep; Fetch Attributes explains.
    for (CommandId id : {CommandId::FetchItem, CommandId::InfoOnItem, CommandId::PopupInfo,
                         CommandId::FirstView, CommandId::AdminText, CommandId::AbstractText})
        Command(id);
    // Six commands, one beep each, and no box: the next assertion finds only one box more than
    // About left.
    EXPECT_EQ(desktop.beeps, 6);
    Command(CommandId::FetchAttributes);
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[1].text, "Internal error - OnFetchAttributes");
    EXPECT_EQ(desktop.boxes[1].caption, "");

    // Info on the selected line.
    Command(CommandId::SelectNextLine);
    Command(CommandId::InfoOnItem);
    ASSERT_EQ(desktop.boxes.size(), 3u);
    EXPECT_EQ(desktop.boxes[2].caption, "Info on A line 0");
    // The URL is the host, then the type character 0, then the selector /A/0, giving /0/A/0. Port
    // 70 is gopher's default and is left out of it.
    EXPECT_EQ(desktop.boxes[2].text, "Type:\t0\nHost:\tcache.invalid\nPort:\t70\nSelector:\t/A/0"
                                     "\nURL:\tgopher://cache.invalid/0/A/0");
}

TEST_F(FrameStartUp, CloseOffersToSaveModifiedBookmarksAndWritesThePosition) {
    Start();
    frame->move(30, 40);
    frame->resize(500, 300);
    // Adding an item marks the list as modified, which is what makes closing ask.
    frame->State().Bookmarks().Append(std::make_unique<CGopherDirItem>("Mark", 70, "h", "/m"));
    // Cancel must stop the close altogether: the window stays open and visible, and the list keeps
    // its item.
    desktop.boxAnswers = {BoxAnswer::Cancel};
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->IsClosed());
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Do you wish to save the menu Book Marks [Untitled]");
    EXPECT_EQ(desktop.boxes[0].caption, "Menu not Saved");
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(frame->State().Bookmarks().Count(), 1);

    // Yes saves through the save dialog, then the window closes.
    const std::string saved = home.File("marks.gbm");
    desktop.boxAnswers = {BoxAnswer::Yes};
    // Used by the save dialog that the Yes answer leads to, because the list is still untitled and
    // has no file to go to.
    desktop.fileAnswers = {saved};
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_FALSE(frame->isVisible());
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_TRUE(desktop.fileRequests[0].save);
    EXPECT_EQ(desktop.fileRequests[0].defaultExtension, "gbm");
    EXPECT_EQ(home.Read("marks.gbm"),
              "#\r\nType=1\r\nName=Mark\r\nPath=/m\r\nHost=h\r\nPort=70\r\n");
    EXPECT_FALSE(frame->TimerRunning());
    // The ini file holds the outer rectangle, window frame included, as four edges. Right and
    // Bottom are position plus size, one more than QRect::right() and bottom() return: with x 30
    // and width 500, Right is 530, not 529.
    const QRect outer = frame->frameGeometry();
    const std::string ini = IniPath();
    // The default of -1 makes a missing key show up as a mismatch.
    EXPECT_EQ(GetProfileInt(ini, "Position", "Left", -1), outer.x());
    EXPECT_EQ(GetProfileInt(ini, "Position", "Top", -1), outer.y());
    EXPECT_EQ(GetProfileInt(ini, "Position", "Right", -1), outer.x() + outer.width());
    EXPECT_EQ(GetProfileInt(ini, "Position", "Bottom", -1), outer.y() + outer.height());

    // The next window opens with that rectangle.
    frame.reset();
    frame = std::make_unique<CGopherFrame>(&desktop);
    EXPECT_EQ(frame->pos(), outer.topLeft());
    EXPECT_EQ(frame->size(), outer.size());
}

TEST_F(FrameStartUp, ShutdownQueryRefusesWhileConnectionsAreActive) {
    Start();
    // An active connection is refused before the bookmarks are considered, with a plain message
    // and no question.
    SetSlotState(1, Connecting);
    EXPECT_FALSE(frame->ShutdownQuery());
    // Back to idle before the assertions, so that the second half is decided by the bookmarks
    // alone.
    SetSlotState(1, Idle);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Corvane has active connections\nShut them down first");
    EXPECT_EQ(desktop.boxes[0].caption, "");

    // Idle: the bookmark check decides; No discards and allows.
    frame->State().Bookmarks().Append(std::make_unique<CGopherDirItem>("Mark", 70, "h", "/m"));
    // Answers are taken in order, one for each query: Cancel refuses and keeps the list, No
    // empties it and allows the shutdown.
    desktop.boxAnswers = {BoxAnswer::Cancel, BoxAnswer::No};
    EXPECT_FALSE(frame->ShutdownQuery());
    EXPECT_EQ(frame->State().Bookmarks().Count(), 1);
    EXPECT_TRUE(frame->ShutdownQuery());
    EXPECT_EQ(frame->State().Bookmarks().Count(), 0);
    EXPECT_EQ(frame->State().Bookmarks().title, "Book Marks [Untitled]");
    // The query only gives an answer; closing the window is a separate step.
    EXPECT_FALSE(frame->IsClosed());
}

TEST_F(FrameStartUp, SweepRunsOnTheSixHundredAndFirstTick) {
    Start();
    // With the real timer stopped, only the direct OnTimerTick() calls below move the counter,
    // which makes the count exact.
    frame->findChild<QTimer*>(QStringLiteral("timer1"))->stop();
    // The counter lives outside the frame, so it is set to a known start after Start() may already
    // have let it tick.
    TickCounter = 0;
    const std::string path = home.File("viewer.tmp");
    home.Write("viewer.tmp", "x");
    // A real child process supplies a genuine process id that has ended. It leaves through _exit
    // so that it doesn't run the exit handlers or flush the buffers it inherited from the test
    // program.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // A failed fork returns -1, and waitpid(-1) would wait for whichever child came along.
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0); // ended for certain
    RecordLaunchedViewer(child, path);
    // Ticks 1 to 600 only count up. The next one finds 600, runs the sweep and sets the counter
    // back to 0.
    for (int i = 0; i < 600; ++i)
        frame->OnTimerTick();
    EXPECT_EQ(TickCounter, 600);
    frame->OnTimerTick();
    EXPECT_EQ(TickCounter, 0);
    // The sweep ran, but the file stays for its grace time after the viewer
    // ended: what a launcher handed it to may still read it.
    EXPECT_TRUE(std::filesystem::exists(path));
    // The result is the number of files removed: just the one recorded above.
    EXPECT_EQ(SweepAfterGrace(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace corvane::test
