/*
 * Drives the frame's menu view with synthetic keys, clicks, slider drags and resizes, then checks
 * the state, the geometry and the painted pixels that result. Most tests call Start, put a built
 * menu on screen, send input and let the event loop run before reading results. The scroll
 * position lives in the cursor, the scroll bars and the menu's own savedTopLine, so several tests
 * compare these copies with each other. Horizontal click positions are computed from TextX and the
 * cell width, because the image and marker columns lie to the left of the text.
 */
#include "frame_fixture.h"

#include "ui/menu_view.h"
#include "ui/palette_colours.h"
#include "ui/status_area.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

namespace corvane::test {
namespace {

using FrameMenuView = FrameTest;

// Valid UTF-8 is decoded as such; bytes that are not valid UTF-8 are read as Latin-1, so a lone C3
// byte becomes one visible letter. Control characters turn into U+FFFD one for one: the tab, CR
// and LF of the fifth case give three replacement characters, and the text keeps its length.
TEST(MenuLineText, BytesBecomeTextWithoutSurprises) {
    const struct {
        // A std::string, not a char pointer, so that a case can hold a NUL; that case also passes
        // its length, 3, since the constructor would otherwise stop at the NUL.
        std::string bytes;
        QString text;
    } cases[] = {
        {"plain", QStringLiteral("plain")},
        {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},    // valid UTF-8
        {"caf\xe9", QString::fromLatin1("caf\xe9")},          // Latin-1
        {std::string("a\0b", 3), QStringLiteral("a\uFFFDb")}, // NUL kept visible
        {"tab\there\r\n", QStringLiteral("tab\uFFFDhere\uFFFD\uFFFD")},
        {"\xc3", QString::fromLatin1("\xc3")}, // cut sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuLineText(c.bytes), c.text) << c.bytes;
}

TEST_F(FrameMenuView, RelayoutPlacesEveryRegion) {
    Start();
    ShowBuiltMenu("A", 3);
    // A resize may reach the client area through posted events, so the loop runs once before any
    // size is read.
    frame->resize(500, 320);
    QCoreApplication::processEvents();
    QWidget* client = frame->ClientArea();
    const int w = client->width();
    const int h = client->height();
    EXPECT_EQ(frame->Metrics().clientWidth, w);
    EXPECT_EQ(frame->Metrics().clientHeight, h);
    // The strip has a fixed height of 20, which the literal 20 in the checks below repeats;
    // changing the height means changing them together.
    EXPECT_EQ(frame->Metrics().stripHeight, 20);
    EXPECT_EQ(frame->Metrics().textWidth, w - frame->Metrics().vBarWidth);
    EXPECT_EQ(frame->Metrics().textAreaHeight, h - 20 - frame->Metrics().hBarHeight);
    // Integer division: a line that is cut off at the bottom does not count as visible. A text
    // area 250 high with lines of 18 gives 13, not 14.
    EXPECT_EQ(frame->State().Cursor().VisibleLines(),
              frame->Metrics().textAreaHeight / frame->Metrics().lineHeight);
    EXPECT_EQ(frame->VerticalBar()->geometry(),
              QRect(frame->Metrics().textWidth, 0, frame->Metrics().vBarWidth,
                    frame->Metrics().textAreaHeight));
    EXPECT_EQ(frame->HorizontalBar()->geometry(),
              QRect(0, frame->Metrics().textAreaHeight, frame->Metrics().textWidth,
                    frame->Metrics().hBarHeight));
    EXPECT_EQ(frame->StatusStrip()->geometry(), QRect(0, h - 20, w, 20));
    // The corner where the two bars meet belongs to neither of them, so a widget of its own covers
    // it; it is as wide as the vertical bar and as high as the horizontal one.
    auto* filler = client->findChild<CGopherFillArea*>();
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->geometry(), QRect(frame->Metrics().textWidth, frame->Metrics().textAreaHeight,
                                        frame->Metrics().vBarWidth, frame->Metrics().hBarHeight));
    // Fewer lines than fit: nothing to scroll.
    EXPECT_EQ(frame->State().Cursor().MaxTopLine(), 0);
    // The bar's maximum is the highest possible top line, not the line count. The sideways limit
    // checked next rounds up: 25 pixels of overflow at 10 pixels a column gives 3 columns, as 2
    // would leave the end of the widest line out of reach.
    EXPECT_EQ(frame->VerticalBar()->maximum(), 0);
    // Sideways, as far as the widest line needs, in whole columns.
    EXPECT_EQ(frame->State().Cursor().MaxLeftColumn(),
              static_cast<int>(std::ceil(
                  std::max(0, frame->Metrics().maxLineWidth - frame->Metrics().textWidth) /
                  frame->Metrics().columnAdvance)));
}

// Growing the window lowers the highest allowed top line, and a view at the bottom has to follow
// or blank space would show below the last line. With 30 lines, going from 8 visible to 18 takes
// the top line from 22 to 12.
TEST_F(FrameMenuView, GrowingTheWindowPullsTopLineDown) {
    Start();
    frame->resize(400, 200);
    ShowBuiltMenu("A", 30);
    frame->ScrollVertical(ScrollBottom, 0);
    const int before = frame->State().TopLine();
    // Confirms the view starts at the very bottom; otherwise the larger window might not force the
    // top line to move.
    ASSERT_EQ(before, 30 - frame->State().Cursor().VisibleLines());
    frame->resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->State().Cursor().MaxTopLine(), 30 - frame->State().Cursor().VisibleLines());
    EXPECT_LT(frame->State().TopLine(), before);
    EXPECT_EQ(frame->State().TopLine(), frame->State().Cursor().MaxTopLine());
    // The bar is compared too, since a correct top line with a stale slider would jump at the next
    // drag.
    EXPECT_EQ(frame->VerticalBar()->value(), frame->State().TopLine());
}

TEST_F(FrameMenuView, ArrowKeysWrapAround) {
    Start();
    frame->resize(400, 200);
    ShowBuiltMenu("A", 30);
    QWidget* client = frame->ClientArea();
    // Up with nothing selected: the last line, shown at the bottom.
    QTest::keyClick(client, Qt::Key_Up);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 29);
    EXPECT_EQ(frame->State().TopLine(), 30 - frame->State().Cursor().VisibleLines());
    EXPECT_EQ(frame->VerticalBar()->value(), frame->State().TopLine());
    // Down on the last line: line 0 at the top.
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 0);
    EXPECT_EQ(frame->State().TopLine(), 0);
    // Walking down past the bottom scrolls one line at a time.
    for (int i = 0; i < frame->State().Cursor().VisibleLines(); ++i)
        QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(frame->State().SelectedLine(), frame->State().Cursor().VisibleLines());
    EXPECT_EQ(frame->State().TopLine(), 1);
    // Scrolling also records the top line in the menu itself, so the position stays with the menu
    // when another one is shown.
    EXPECT_EQ(frame->State().Current()->savedTopLine, 1);
    // Up from line 0 wraps to the end again; upper-case P does nothing.
    QTest::keyClick(client, Qt::Key_Home);
    Settle();
    EXPECT_EQ(frame->State().TopLine(), 0);
    QTest::keyClick(client, Qt::Key_P, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(frame->State().History().Count(), 1);

    // An empty menu: nothing gets selected either way.
    Command(CommandId::History);
    frame->State().History().DetachAt(0); // the history list, emptied
    // The entry was removed directly from the list on screen, so the frame has to lay out again to
    // take up the new line count.
    frame->RelayoutClient();
    QTest::keyClick(client, Qt::Key_Up);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1);
}

TEST_F(FrameMenuView, ClicksSelectAndEnterOrADoubleClickOpens) {
    Start();
    // Line 1 of A leads to B, which waits in the cache.
    CGopherDirItem b("B", 70, "cache.invalid", "/B");
    // The host lies under the reserved .invalid domain, which does not resolve, so B can open from
    // the cache but not from the network.
    auto menuB = std::make_unique<CGopherMenu>(b);
    CreateItem('0', "In B", 70, "cache.invalid", "/B/0", '\0', menuB.get());
    CGopherMenu* shownA = ShowBuiltMenu("A", 3);
    shownA->Replace(1, b.Clone());
    // Ownership passes to the cache here and menuB becomes null, so the item that needs
    // menuB.get() has to be created earlier.
    frame->State().Cache().PutMenu(std::move(menuB));
    QWidget* client = frame->ClientArea();

    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), 1);
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1); // the selected line deselects
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(2));
    Settle();
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(5));
    Settle();
    EXPECT_EQ(frame->State().SelectedLine(), -1); // below the last line deselects

    // Enter opens the selected line; p goes back.
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    Settle();
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    EXPECT_EQ(WindowTitle(), "B");
    QTest::keyClick(client, Qt::Key_P);
    Settle();
    EXPECT_EQ(WindowTitle(), "A");
    // Going back removed B's entry; the double click below must bring the count to 2 again.
    ASSERT_EQ(frame->State().History().Count(), 1);

    // A double click on the selected line: the first click deselects, the
    // double click selects it again and opens it.
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    Settle();
    ASSERT_EQ(frame->State().SelectedLine(), 1);
    QTest::mouseDClick(client, Qt::LeftButton, {}, LinePoint(1));
    Settle();
    EXPECT_EQ(WindowTitle(), "B");
    EXPECT_EQ(frame->State().History().Count(), 2);
    // The selection belongs to the menu that was left; B opens with none.
    EXPECT_EQ(frame->State().SelectedLine(), -1);

    // The marker cell of an item that is not Gopher+ beeps.
    const int beeps = desktop.beeps;
    // The marker cell starts two cells and one pixel left of the text, and the added 2 puts the
    // click just inside it. With TextX 50 and cells of 20, the cell starts at 9 and the click
    // lands at 11.
    const int markerX = frame->TextX() - 2 * frame->Metrics().cellWidth - 1 + 2;
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(markerX, LinePoint(1).y()));
    Settle();
    EXPECT_EQ(desktop.beeps, beeps + 1);
    EXPECT_EQ(frame->State().SelectedLine(), -1);
}

TEST_F(FrameMenuView, TheTypeImageOpensTheAttributeMenuAndItsChoiceRuns) {
    Start();
    ShowBuiltMenu("A", 2);
    const CGopherItem* item = frame->State().Current()->At(1);
    // Queues the answer for the coming pop-up, so it must be set before the click.
    desktop.popupAnswers = {153}; // "Info"
    // The image fills the cell directly left of the text, so half a cell back from TextX hits its
    // middle.
    const int iconX = frame->TextX() - frame->Metrics().cellWidth / 2;
    QTest::mouseClick(frame->ClientArea(), Qt::LeftButton, {}, QPoint(iconX, LinePoint(1).y()));
    Settle();
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(desktop.popups[0].front().text, "Info");
    EXPECT_EQ(frame->State().AttributePopupLine(), 1);
    EXPECT_EQ(frame->State().SelectedLine(), -1);
    // The pressed look lasts no longer than the pop-up; the flag must be cleared by the time the
    // click is done.
    EXPECT_FALSE(item->Has(IconPressed));
    // The chosen command arrives afterwards.
    EXPECT_TRUE(desktop.boxes.empty());
    ASSERT_TRUE(PumpUntil([this] { return !desktop.boxes.empty(); }));
    EXPECT_EQ(desktop.boxes[0].caption, "Info on A line 1");
}

TEST_F(FrameMenuView, VerticalThumbScrollsLiveHorizontalOnRelease) {
    Start();
    frame->resize(300, 200);
    ShowBuiltMenu("A", 40);
    QScrollBar* v = frame->VerticalBar();
    // With the slider marked as down, Qt treats the position changes that follow as a drag, not as
    // a plain value change.
    v->setSliderDown(true);
    v->setSliderPosition(5);
    EXPECT_EQ(frame->State().TopLine(), 5); // while dragging
    v->setSliderPosition(9);
    EXPECT_EQ(frame->State().TopLine(), 9);
    v->setSliderDown(false);
    EXPECT_EQ(frame->State().TopLine(), 9);
    EXPECT_EQ(frame->State().Current()->savedTopLine, 9);

    // Position 3 must lie within the bar's range, or the slider would be clamped and the checks
    // below would fail for the wrong reason.
    ASSERT_GT(frame->State().Cursor().MaxLeftColumn(), 3);
    QScrollBar* hb = frame->HorizontalBar();
    hb->setSliderDown(true);
    hb->setSliderPosition(3);
    EXPECT_EQ(frame->State().Cursor().LeftColumn(), 0); // not while dragging
    hb->setSliderDown(false);
    EXPECT_EQ(frame->State().Cursor().LeftColumn(), 3);
    // Columns are turned into pixels as one product and rounded once, so the error does not grow
    // with the column: 3 columns of 7.4 pixels move the text 22 to the left.
    EXPECT_EQ(frame->TextX(),
              frame->Metrics().textLeft - std::lround(3 * frame->Metrics().columnAdvance));

    // Keys: Left and Right move eight columns, clamped at the ends.
    QTest::keyClick(frame->ClientArea(), Qt::Key_Left);
    Settle();
    EXPECT_EQ(frame->State().Cursor().LeftColumn(), 0);
    QTest::keyClick(frame->ClientArea(), Qt::Key_Right);
    Settle();
    EXPECT_EQ(frame->State().Cursor().LeftColumn(),
              std::min<int>(8, frame->State().Cursor().MaxLeftColumn()));
    QTest::keyClick(frame->ClientArea(), Qt::Key_End);
    Settle();
    EXPECT_EQ(frame->State().TopLine(), frame->State().Cursor().MaxTopLine());
    QTest::keyClick(frame->ClientArea(), Qt::Key_PageUp);
    Settle();
    // A page is the full number of visible lines, with no line of overlap: of 40 lines with 8
    // visible, End gives 32 and Page Up 24.
    EXPECT_EQ(frame->State().TopLine(),
              frame->State().Cursor().MaxTopLine() - frame->State().Cursor().VisibleLines());
}

TEST_F(FrameMenuView, PaintsTheMenuForAScreenshot) {
    Start();
    frame->resize(520, 300);
    ShowBuiltMenu("A", 2);
    ShowBuiltMenu("B", 0);
    frame->State().Current()->Append(CreateItem('1', "Directory", 70, "h", "/d", '+'));
    frame->State().Current()->Append(CreateItem('7', "Search \xe9t\xe9", 70, "h", "/s", '\0'));
    // The explicit length keeps the bytes after the NUL: 8 for "Tag only", 1 for the NUL and 3 for
    // the rest make 12.
    auto noImage = CreateItem('0', std::string("Tag only\0NUL", 12), 70, "h", "/t", '\0');
    noImage->SetIcon(nullptr);
    frame->State().Current()->Append(std::move(noImage));
    // The items were appended behind the frame's back; this brings line count and widths up to
    // date before lines are selected and drawn.
    frame->RelayoutClient();
    Command(CommandId::SelectNextLine);
    Command(CommandId::SelectNextLine);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( A )");
    EXPECT_EQ(frame->LineText(2), QString::fromLatin1(" Search \xe9t\xe9"));
    const int before = frame->PaintPasses();
    // Grabbing renders the widget, so the paint count has to be read before this line for the
    // comparison to mean anything.
    const QImage shot = frame->grab().toImage();
    EXPECT_GT(frame->PaintPasses(), before);
    const QString path =
        QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR)).filePath(QStringLiteral("frame_menu.png"));
    EXPECT_TRUE(shot.save(path));
    // The selected line is highlighted right of the image column.
    const QPoint inside = frame->ClientArea()->mapTo(
        frame.get(), QPoint(frame->Metrics().textWidth - 5, LinePoint(1).y()));
    EXPECT_EQ(shot.pixelColor(inside), frame->ClientArea()->palette().color(QPalette::Highlight));
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

// The focus shows: a bar down the lines' left edge and the selection in the
// highlight; without the focus the selection stays, dimmed, and the bar goes.
TEST_F(FrameMenuView, TheFocusIsDrawnAndTheSelectionDimsWithoutIt) {
    Start();
    frame->activateWindow();
    // Keyboard focus takes effect in an active window, so the test waits for activation before it
    // sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ShowBuiltMenu("A", 5);
    QWidget* client = frame->ClientArea();
    client->setFocus();
    QTest::keyClick(client, Qt::Key_Down);
    Settle();
    ASSERT_EQ(frame->State().SelectedLine(), 0);
    const MenuColours colours = MenuColoursOf(client->palette());
    const int y = LinePoint(0).y();
    // Four pixels short of the vertical bar, near the right end of the line, where the short text
    // should not cover the fill.
    const int fillX = frame->Metrics().clientWidth - frame->Metrics().vBarWidth - 4;
    QImage shot = client->grab().toImage();
    EXPECT_EQ(shot.pixelColor(fillX, y).rgb(), colours.selectedFill.rgb());
    EXPECT_EQ(shot.pixelColor(0, LinePoint(3).y()).rgb(), colours.focusFrame.rgb());

    frame->AddressField()->setFocus();
    QCoreApplication::processEvents();
    shot = client->grab().toImage();
    EXPECT_EQ(frame->State().SelectedLine(), 0);
    // Same pixels as before the focus moved: the line keeps its selection and changes colour,
    // while the left edge falls back to the plain background.
    EXPECT_EQ(shot.pixelColor(fillX, y).rgb(), colours.dimmedFill.rgb());
    EXPECT_EQ(shot.pixelColor(0, LinePoint(3).y()).rgb(), colours.background.rgb());
}

} // namespace
} // namespace corvane::test
