// The browser's habits in the real window: text lines, web links, the
// address field, Copy URL, Reload, Forward, Find and the keys.
#include "frame_fixture.h"

#include "support/scoped_env.h"
#include "support/scripted_server.h"
#include "support/viewer_record.h"
#include "ui/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>

namespace corvane::test {
namespace {

using FrameBrowser = FrameTest;

std::string Listing(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all + ".\r\n";
}

// Shows `menu` as the current one (through the cache, no network).
CGopherMenu* Show(CGopherFrame& frame, std::unique_ptr<CGopherMenu> menu) {
    // Taken before the move; the pointer stays usable as long as the cache keeps the menu.
    CGopherMenu* raw = menu.get();
    // The item is copied first because the menu that holds it is given away on the next line, and
    // navigating needs it to find the menu again.
    std::unique_ptr<CGopherItem> source = menu->sourceItem->Clone();
    frame.State().Cache().PutMenu(std::move(menu));
    EXPECT_TRUE(frame.State().NavigateTo(*source, true, -1));
    frame.RelayoutClient();
    return raw;
}

// Each pair gives one line whose selector is also its name. The .invalid domain is reserved and
// never resolves, so a cache miss fails instead of reaching some server.
std::unique_ptr<CGopherMenu> MenuOf(const std::string& name,
                                    const std::vector<std::pair<char, std::string>>& lines) {
    CGopherDirItem source(name, 70, "cache.invalid", "/" + name);
    auto menu = std::make_unique<CGopherMenu>(source);
    for (const auto& [type, selector] : lines)
        CreateItem(type, selector, 70, "cache.invalid", selector, '\0', menu.get());
    return menu;
}

TEST_F(FrameBrowser, InfoLinesAreTextThatArrowsAndClicksPassOver) {
    Start();
    Show(*frame, MenuOf("A", {{'i', "Welcome"},
                              {'0', "/doc"},
                              {'i', "----"},
                              {'3', "oops"},
                              {'1', "/dir"},
                              {'i', "end"}}));
    QWidget* client = frame->ClientArea();
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 1);
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 4); // past "----" and the error line
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 1); // wraps past both ends' text
    QTest::keyClick(client, Qt::Key_Up);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 4);

    // A click or a double click on a text line selects and opens nothing.
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(2));
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    QTest::mouseDClick(client, Qt::LeftButton, {}, LinePoint(0));
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    // Navigating to the item directly is refused as well, without a new history entry, a message
    // or a beep.
    EXPECT_FALSE(Navigate(*frame->State().LineItem(0), true, -1));
    EXPECT_EQ(frame->State().History().Count(), 1);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(desktop.beeps, 0);

    // In a menu of text alone only the Previous line can be selected.
    Show(*frame, MenuOf("T", {{'i', "only"}, {'i', "text"}}));
    ASSERT_TRUE(frame->State().PreviousShown());
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 0);
    frame->grab().save(QStringLiteral(CORVANE_TEST_BINARY_DIR "/info_lines.png"));
}

TEST_F(FrameBrowser, WebLinksGoToTheBrowserByScheme) {
    // The script set as browser runs as a process of its own and leaves its arguments in this
    // file, whose path it learns from the environment; both settings are in place before the
    // window starts.
    const std::string record = home.File("browser.record");
    const ScopedEnv recording("CORVANE_TEST_RECORD", record.c_str());
    SetIni("Menus", "WebBrowser", CORVANE_TEST_SOURCE_DIR "/fixtures/viewers/record_viewer.sh");
    ScriptedServer server(Reply(Listing({MenuLine('0', "Inside", "/in", 70)})));
    const std::string gopherLink =
        "URL:gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/there";
    Start();
    // One link for each outcome: handed to the browser, refused for its scheme, and opened in this
    // window as a Gopher menu.
    Show(*frame, MenuOf("A", {{'h', "URL:https://example.org/a b?c=d&e#f"},
                              {'h', "URL:javascript:alert(1)"},
                              {'h', gopherLink}}));
    QWidget* client = frame->ClientArea();

    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    // The browser runs beside the test, so its record turns up some time after the key press.
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(record); }));
    const std::vector<std::string> args = ReadRecord(record);
    ASSERT_EQ(args.size(), 2u);
    // The URL arrives as one argument with its blank, & and # unchanged, so no shell has split or
    // interpreted it.
    EXPECT_EQ(args[1], "https://example.org/a b?c=d&e#f");
    EXPECT_EQ(WindowTitle(), "A"); // the window stays where it was
    // Removed so that the check after the javascript link can tell whether the browser was started
    // again.
    std::filesystem::remove(record);

    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text,
              "This link uses the scheme javascript, which Corvane does not open");
    // That nothing happens cannot be waited for, so the browser gets a short time in which it
    // could have left a record.
    QTest::qWait(100);
    EXPECT_FALSE(std::filesystem::exists(record));

    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    // In "/1/there" the 1 is the item type; only the rest is sent as the selector.
    EXPECT_EQ(server.Received(0), "/there\r\n");
    EXPECT_EQ(frame->State().History().Count(), 2);
    EXPECT_EQ(frame->LineText(1).toStdString(), " Inside");
}

TEST_F(FrameBrowser, TheAddressFieldShowsAndOpensGopherUrls) {
    ScriptedServer server(Reply(Listing({MenuLine('0', "Hello", "/hello", 70)})));
    Start();
    // The path is type 1 and the selector "/a%20b", which must reach the server decoded as "/a b"
    // while the field goes on showing the encoded form.
    const std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/1/a%20b";
    QLineEdit* address = frame->AddressField();
    ASSERT_NE(address, nullptr);
    QTest::keyClick(frame->ClientArea(), Qt::Key_L, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(address->hasFocus());
    QTest::keyClicks(address, QString::fromStdString(url));
    Settle();
    QTest::keyClick(address, Qt::Key_Return);
    Settle();
    EXPECT_EQ(server.Received(0), "/a b\r\n");
    EXPECT_EQ(frame->LineText(0).toStdString(), " Hello");
    EXPECT_EQ(address->text().toStdString(), url);
    // After a successful open the focus returns to the menu, so the arrow keys work there at once.
    EXPECT_TRUE(frame->ClientArea()->hasFocus());

    // A bad address says why; the window stays.
    address->setText(QStringLiteral("gopher://host:99999/"));
    QTest::keyClick(address, Qt::Key_Return);
    Settle();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    EXPECT_EQ(desktop.boxes[0].text,
              "The address gopher://host:99999/ cannot be opened:\nbad port in URL");
    // The menu fetched before is still shown.
    EXPECT_EQ(frame->LineText(0).toStdString(), " Hello");
}

TEST_F(FrameBrowser, CopyUrlFromTheKeyThePopupAndTheInfoBox) {
    Start();
    auto menu = MenuOf("A", {{'0', "/a file"}, {'h', "URL:https://example.org/"}});
    // Adds a search item to the same menu, with a port other than 70, an IPv6 host and its search
    // words after a tab.
    CreateItem('7', "Find", 7070, "::1", "/find\tsome words", '\0', menu.get());
    Show(*frame, std::move(menu));
    QWidget* client = frame->ClientArea();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        int line;
        const char* url;
    } cases[] = {
        {0, "gopher://cache.invalid/0/a%20file"},
        {1, "https://example.org/"},
        {2, "gopher://[::1]:7070/7/find%09some%20words"},
    };
    for (const auto& c : cases) {
        // Emptied each time so that a URL left by the case before cannot pass for this one.
        clipboard->clear();
        frame->State().Select(c.line);
        QTest::keyClick(client, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text().toStdString(), c.url);
    }

    // The type image's pop-up.
    clipboard->clear();
    // Queued before the click, because the pop-up takes its answer as soon as it opens.
    desktop.popupAnswers = {ToInt(CommandId::PopupCopyUrl)};
    QTest::mouseClick(client, Qt::LeftButton, {},
                      QPoint(frame->TextX() - frame->Metrics().cellWidth / 2, LinePoint(1).y()));
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return !clipboard->text().isEmpty(); }));
    EXPECT_EQ(clipboard->text().toStdString(), "https://example.org/");

    // The Info box names the URL.
    frame->State().Select(0);
    Command(CommandId::InfoOnItem);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_NE(desktop.boxes[0].text.find("\nURL:\tgopher://cache.invalid/0/a%20file"),
              std::string::npos);
}

// An item no URL reads back as copies nothing and says why.
TEST_F(FrameBrowser, CopyUrlOfAnItemWithoutOneSaysWhy) {
    Start();
    auto menu = MenuOf("A", {{'0', "/a"}});
    // Each item breaks one part of a URL: a slash would end the host early, port 0 cannot be
    // written, and a selector with two tabs has one more than a URL allows for.
    CreateItem('1', "Slash", 70, "a/b", "/x", '\0', menu.get());
    CreateItem('1', "Port", 0, "h", "/x", '\0', menu.get());
    CreateItem('0', "Tabs", 70, "h", "/a\tb\tc", '\0', menu.get());
    Show(*frame, std::move(menu));
    const struct {
        int line;
        const char* text;
    } cases[] = {
        {0, "This item has no URL:\nits host a/b cannot be written in a URL"},
        {1, "This item has no URL:\nits port 0 cannot be written in a URL"},
        {2, "This item has no URL:\nits selector holds more than one tab"},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const auto& c : cases) {
        // A known text on the clipboard shows that a refused copy leaves it alone, which an empty
        // clipboard would not prove.
        clipboard->setText(QStringLiteral("before"));
        desktop.boxes.clear();
        frame->State().Select(c.line + 1);
        QTest::keyClick(frame->ClientArea(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text().toStdString(), "before");
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
        EXPECT_EQ(desktop.boxes[0].text, c.text);
    }
}

TEST_F(FrameBrowser, TheInfoBoxCopiesTheUrlAndAFetchShowsTheBusyCursor) {
    Start();
    QtDesktop* qt = frame->QtWindowDesktop();
    // Set up before InfoBox, which returns only when the box is closed. The timer presses the
    // button from inside the box's event loop, and as nothing else here closes the box, that click
    // has to end it too.
    After(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* copy = w->findChild<QPushButton*>(QStringLiteral("CopyUrl")))
                copy->click();
        }
    });
    qt->InfoBox("Type:\t0", "Info on X", "gopher://h/0/x");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "gopher://h/0/x");

    ScriptedServer slow(Reply(Listing({MenuLine('0', "Late", "/late", 70)}), 8, 60));
    Qt::CursorShape during = Qt::ArrowCursor;
    // Looks at the cursor while Navigate below is still waiting for the slow reply. With no
    // override cursor, `during` stays an arrow and the check fails.
    After(100, [&] {
        if (const QCursor* cursor = QApplication::overrideCursor())
            during = cursor->shape();
    });
    CGopherDirItem item("Slow", slow.port(), "127.0.0.1", "/slow");
    ASSERT_TRUE(Navigate(item, true, -1));
    EXPECT_EQ(during, Qt::BusyCursor);
    // The busy cursor must be taken off again, or it would stay over the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrameBrowser, ReloadFetchesPastTheCacheAndForwardUndoesPrevious) {
    // Server B is started first because the menus of server A name its port.
    ScriptedServer serverB(Reply(Listing({MenuLine('0', "In B", "/b/1", 70)})));
    // A's first reply has one line and its second has two, so the extra line shows that the reload
    // really fetched again.
    ScriptedServer serverA({Reply(Listing({MenuLine('1', "B", "/b", serverB.port())})),
                            Reply(Listing({MenuLine('1', "B", "/b", serverB.port()),
                                           MenuLine('0', "New", "/n", 70)}))});
    Start();
    QWidget* client = frame->ClientArea();
    CGopherDirItem a("A", serverA.port(), "127.0.0.1", "/a");
    ASSERT_TRUE(Navigate(a, true, -1));
    frame->RelayoutClient();
    QTest::keyClick(client, Qt::Key_F5);
    Settle();
    EXPECT_EQ(serverA.Connections(), 2);
    EXPECT_EQ(frame->LineCount(), 2);
    EXPECT_EQ(frame->LineText(1).toStdString(), " New");
    // A reload replaces the menu in place and adds no step to the history.
    EXPECT_EQ(frame->State().History().Count(), 1);

    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    EXPECT_EQ(WindowTitle(), "B");
    QTest::keyClick(client, Qt::Key_Left, Qt::AltModifier);
    Settle();
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_TRUE(frame->CommandAction(CommandId::Forward)->isEnabled());
    QTest::keyClick(client, Qt::Key_Right, Qt::AltModifier);
    Settle();
    EXPECT_EQ(WindowTitle(), "B");
    // One connection for two visits: Forward took the menu from the cache.
    EXPECT_EQ(serverB.Connections(), 1); // from the cache
    // Going back and forward again leaves the entries A and B, with B as the last, so there is
    // nothing further to go forward to.
    EXPECT_EQ(frame->State().History().Count(), 2);
    EXPECT_FALSE(frame->CommandAction(CommandId::Forward)->isEnabled());

    // Backspace goes back too; opening another item forgets the way forward.
    QTest::keyClick(client, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(WindowTitle(), "A");
    // The step back has just made Forward possible; showing a new menu from there must drop it.
    ShowBuiltMenu("C", 2);
    EXPECT_FALSE(frame->State().CanGoForward());
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(FrameBrowser, FindSelectsTheNextLineWhoseNameHoldsTheText) {
    Start();
    frame->resize(400, 200);
    ShowBuiltMenu("A", 60);
    QWidget* client = frame->ClientArea();
    QTest::keyClick(client, Qt::Key_F, Qt::ControlModifier);
    Settle();
    QLineEdit* find = frame->FindField();
    ASSERT_TRUE(find->hasFocus());
    QTest::keyClicks(find, QStringLiteral("LINE 4"));
    Settle();
    QTest::keyClick(find, Qt::Key_Return);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 4);
    QTest::keyClick(client, Qt::Key_F3);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 40);
    EXPECT_LE(frame->State().TopLine(), 40);
    EXPECT_GT(frame->State().TopLine() + frame->State().Cursor().VisibleLines(), 40);
    QTest::keyClick(client, Qt::Key_F3);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 41);
    find->setText(QStringLiteral("nowhere"));
    QTest::keyClick(find, Qt::Key_Return);
    Settle();
    // A failed search keeps the old selection and beeps once.
    EXPECT_EQ(frame->State().SelectedLine(), 41);
    EXPECT_EQ(desktop.beeps, 1);
    // The field says so, and readers hear it, until the text changes.
    auto* notFound = find->findChild<QLabel*>(QStringLiteral("NotFound"));
    ASSERT_NE(notFound, nullptr);
    // isHidden() asks about the label alone, while isVisible() would also depend on the windows
    // around it.
    EXPECT_FALSE(notFound->isHidden());
    EXPECT_EQ(notFound->text(), QStringLiteral("Not found"));
    EXPECT_EQ(find->accessibleDescription(), QStringLiteral("Not found"));
    // Changing the text takes back both the label and the description meant for screen readers.
    QTest::keyClick(find, Qt::Key_Backspace);
    EXPECT_TRUE(notFound->isHidden());
    EXPECT_EQ(find->accessibleDescription(), QString());
}

TEST_F(FrameBrowser, KeysForExitAndTheKeyboardPopup) {
    Start();
    auto menu = MenuOf("A", {{'0', "/doc"}});
    // Marked before the menu is handed over; the pop-up below is expected to offer Fetch
    // Attributes for this item.
    menu->At(0)->MarkGopherPlus();
    Show(*frame, std::move(menu));
    QWidget* client = frame->ClientArea();
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    desktop.popupAnswers = {0};
    QTest::keyClick(client, Qt::Key_F10, Qt::ShiftModifier);
    Settle();
    ASSERT_EQ(desktop.popups.size(), 1u);
    std::vector<std::string> texts;
    for (const PopupEntry& entry : desktop.popups[0])
        texts.push_back(entry.text);
    // Compares texts and order, so a new pop-up entry has to be added here as well.
    EXPECT_EQ(texts, (std::vector<std::string>{"Info", "Copy URL", "Fetch Attributes"}));
    QTest::keyClick(client, Qt::Key_Menu);
    Settle();
    EXPECT_EQ(desktop.popups.size(), 2u);

    QTest::keyClick(client, Qt::Key_Q, Qt::ControlModifier);
    Settle();
    // The frame object outlives its closed window, so it can still be asked.
    EXPECT_TRUE(frame->IsClosed());
}

TEST_F(FrameBrowser, TheTitleLeavesOutTheBlanksAroundAPaddedName) {
    Start();
    Show(*frame, MenuOf("..                  ", {{'0', "/doc"}}));
    EXPECT_EQ(WindowTitle(), "..");
}

TEST_F(FrameBrowser, TheWindowKeysWorkFromTheAddressAndFindFields) {
    for (const bool inFind : {false, true}) {
        SCOPED_TRACE(inFind ? "find field" : "address field");
        // The pass before ended by closing its window; this global flag is cleared so that the
        // next one starts as if fresh.
        ClosingDown = false;
        Start();
        // Two menus are needed so that Alt+Left has somewhere to go back to and Alt+Right
        // somewhere to return.
        Show(*frame, MenuOf("A", {{'0', "/doc"}}));
        Show(*frame, MenuOf("B", {{'0', "/other"}}));
        QLineEdit* field = inFind ? frame->FindField() : frame->AddressField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(WindowTitle(), "A");
        QTest::keyClick(field, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(WindowTitle(), "B");
        // Keys the field uses stay its own.
        field->setText(QStringLiteral("ab"));
        field->setFocus();
        // In the menu Backspace goes back, but in a field it must delete a character: "ab" becomes
        // "a" and the title stays B.
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text().toStdString(), "a");
        EXPECT_EQ(WindowTitle(), "B");
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(frame->IsClosed());
    }
}

// Menus of any length: every line can be reached, and the first show paints.
TEST_F(FrameBrowser, LongMenusReachTheirLastLineAndPaintAtOnce) {
    Start();
    frame->resize(480, 360);
    for (int lines : {40000, 200000}) {
        SCOPED_TRACE(lines);
        // Compared before the grab below, which paints by itself and would hide a first show that
        // never painted.
        const int before = frame->PaintPasses();
        ShowBuiltMenu("L" + std::to_string(lines), lines);
        QCoreApplication::processEvents();
        EXPECT_GT(frame->PaintPasses(), before);
        const QImage shot = frame->ClientArea()->grab().toImage();
        const QColor base = frame->ClientArea()->palette().color(QPalette::Base);
        int inked = 0;
        // Goes along one row of pixels through the middle of the first line and counts those that
        // differ from the background.
        for (int x = frame->TextX(); x < frame->TextX() + 80; ++x)
            inked += shot.pixelColor(x, frame->Metrics().lineHeight / 2) != base;
        EXPECT_GT(inked, 0) << "the first line is drawn";

        const int last = frame->LineCount() - 1;
        // The first menu has no Previous line and the second has one, so the last index may be
        // `lines` - 1 or `lines`.
        ASSERT_GE(last, lines - 1);
        QTest::keyClick(frame->ClientArea(), Qt::Key_End);
        // The last visible line is the top line plus the visible lines less one; with 20 visible
        // and a top line of 80 it would be 99.
        EXPECT_EQ(frame->State().TopLine() + frame->State().Cursor().VisibleLines() - 1, last);
        EXPECT_EQ(frame->VerticalBar()->maximum(), frame->State().Cursor().MaxTopLine());
        EXPECT_EQ(frame->VerticalBar()->value(), frame->State().TopLine());
        QTest::keyClick(frame->ClientArea(), Qt::Key_Home);
        QScrollBar* bar = frame->VerticalBar();
        // The same end must be reached by the scroll bar, whose range could be cut short for long
        // menus even though the keys work.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(frame->State().TopLine(), frame->State().Cursor().MaxTopLine());
        QTest::keyClick(frame->ClientArea(), Qt::Key_Up); // nothing selected: the last line
        EXPECT_EQ(frame->State().SelectedLine(), last);
    }
}

// Lines are drawn from their compact entries: paging through a long menu
// makes no full item of any line it shows.
TEST_F(FrameBrowser, PagingThroughALongMenuMakesNoFullItem) {
    Start();
    frame->resize(480, 1000);
    CGopherDirItem source("Long", 70, "cache.invalid", "/long");
    auto menu = std::make_unique<CGopherMenu>(source);
    constexpr int kLines = 40000;
    // Mixes text lines (3, 10, 17 and so on) with marked ones (0, 5, 10 and so on), so that
    // different kinds of line are drawn, some being both.
    for (int i = 0; i < kLines; ++i) {
        const std::string name = "Entry " + std::to_string(i);
        const std::string selector = "/e/" + std::to_string(i);
        ASSERT_TRUE(menu->AppendFields({i % 7 == 3 ? 'i' : '0', name, selector, "cache.invalid", 70,
                                        i % 5 == 0 ? '+' : '\0'}));
    }
    const CGopherMenu* raw = menu.get();
    frame->State().Cache().PutMenu(std::move(menu));
    ASSERT_TRUE(Navigate(source, true, -1));
    frame->RelayoutClient();
    // The counts below are read through `raw`, so it has to be the very menu on display.
    ASSERT_EQ(frame->State().Current(), raw);
    QWidget* client = frame->ClientArea();
    // repaint() draws at once, whereas queued updates could be merged and leave pages undrawn.
    client->repaint();
    int presses = 0;
    while (frame->State().TopLine() < frame->State().Cursor().MaxTopLine()) {
        QTest::keyClick(client, Qt::Key_PageDown);
        client->repaint();
        // Ends the loop with a failure if Page Down stops moving before the last page.
        ASSERT_LT(++presses, kLines);
    }
    // Makes sure that many separate pages were drawn; more than 500 presses means fewer than 80
    // lines to a page.
    EXPECT_GT(presses, 500);
    EXPECT_EQ(raw->items.FullItemCount(), 0u);
    EXPECT_EQ(frame->LineText(kLines - 1).toStdString(), " Entry 39999");
    // Checked a second time because LineText, too, must read the compact entry without making a
    // full item.
    EXPECT_EQ(raw->items.FullItemCount(), 0u);
}

TEST_F(FrameBrowser, SmallWheelStepsAddUpAndNewMenusStartAtColumnZero) {
    Start();
    frame->resize(300, 300);
    ShowBuiltMenu("A", 100);
    QWidget* client = frame->ClientArea();
    const QPoint at = LinePoint(1);
    // Four steps of -30 make -120, one notch of an ordinary wheel, and move the menu down three
    // lines, or 40 units a line. None of the steps is enough for a line alone, so the remainder
    // has to be carried over.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, -30), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(client, &wheel);
    }
    EXPECT_EQ(frame->State().TopLine(), 3); // 120 in steps of 30: one notch
    {
        QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, 60), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(client, &wheel);
    }
    // 60 upwards is one line of 40 with 20 left over, so the top goes from 3 to 2.
    EXPECT_EQ(frame->State().TopLine(), 2); // 40 per line, 20 kept

    QTest::keyClick(client, Qt::Key_Right);
    Settle();
    // Asserted because the return to column zero proves nothing unless the view was scrolled
    // sideways first.
    ASSERT_GT(frame->State().Cursor().LeftColumn(), 0);
    ShowBuiltMenu("B", 3);
    EXPECT_EQ(frame->State().Cursor().LeftColumn(), 0);
    EXPECT_EQ(frame->HorizontalBar()->value(), 0);
}

TEST_F(FrameBrowser, MenusUseTheFixedPitchFontUntilToggled) {
    Start();
    EXPECT_TRUE(frame->FixedPitchMenus());
    EXPECT_TRUE(QFontInfo(frame->ClientArea()->font()).fixedPitch());
    EXPECT_TRUE(frame->CommandAction(CommandId::FixedPitchFont)->isChecked());
    // The marker cell still fits left of the type image.
    EXPECT_GE(frame->TextX() - 2 * frame->Metrics().cellWidth - 1, 0);
    Command(CommandId::FixedPitchFont);
    EXPECT_FALSE(frame->FixedPitchMenus());
    // The default given is 1, so reading 0 proves that the choice was written to the file.
    EXPECT_EQ(GetProfileInt(IniPath(), "Menus", kFixedPitchKey, 1), 0);
    // The old window is destroyed first, so the new one can know the choice only from the settings
    // file.
    frame.reset();
    Start();
    EXPECT_FALSE(frame->FixedPitchMenus());
}

} // namespace
} // namespace corvane::test
