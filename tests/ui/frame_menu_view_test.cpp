#include "frame_fixture.h"

#include "ui/menu_view.h"
#include "ui/status_area.h"

#include <QDir>
#include <QScrollBar>

namespace corvane::test {
namespace {

using FrameMenuView = FrameTest;

TEST(MenuLineText, BytesBecomeTextWithoutSurprises) {
    const struct {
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
    frame->resize(500, 320);
    QCoreApplication::processEvents();
    QWidget* client = frame->ClientArea();
    const int w = client->width();
    const int h = client->height();
    EXPECT_EQ(frame->clientWidth, w);
    EXPECT_EQ(frame->clientHeight, h);
    EXPECT_EQ(frame->stripHeight, 20);
    EXPECT_EQ(frame->textWidth, w - frame->vBarWidth);
    EXPECT_EQ(frame->textAreaHeight, h - 20 - frame->hBarHeight);
    EXPECT_EQ(frame->visibleLines, frame->textAreaHeight / frame->lineHeight);
    EXPECT_EQ(frame->VerticalBar()->geometry(),
              QRect(frame->textWidth, 0, frame->vBarWidth, frame->textAreaHeight));
    EXPECT_EQ(frame->HorizontalBar()->geometry(),
              QRect(0, frame->textAreaHeight, frame->textWidth, frame->hBarHeight));
    EXPECT_EQ(frame->StatusStrip()->geometry(), QRect(0, h - 20, w, 20));
    auto* filler = client->findChild<CGopherFillArea*>();
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->geometry(),
              QRect(frame->textWidth, frame->textAreaHeight, frame->vBarWidth, frame->hBarHeight));
    // Fewer lines than fit: nothing to scroll.
    EXPECT_EQ(frame->maxTopLine, 0);
    EXPECT_EQ(frame->VerticalBar()->maximum(), 0);
    EXPECT_EQ(frame->maxLeftColumn,
              std::max(0, (frame->maxLineWidth - frame->textWidth) / frame->charWidth));
}

TEST_F(FrameMenuView, GrowingTheWindowPullsTopLineDown) {
    Start();
    frame->resize(400, 200);
    ShowBuiltMenu("A", 30);
    frame->ScrollVertical(ScrollBottom, 0);
    const int before = frame->topLine;
    ASSERT_EQ(before, 30 - frame->visibleLines);
    frame->resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->maxTopLine, 30 - frame->visibleLines);
    EXPECT_LT(frame->topLine, before);
    EXPECT_EQ(frame->topLine, frame->maxTopLine);
    EXPECT_EQ(frame->VerticalBar()->value(), frame->topLine);
}

TEST_F(FrameMenuView, ArrowKeysWrapAround) {
    Start();
    frame->resize(400, 200);
    ShowBuiltMenu("A", 30);
    QWidget* client = frame->ClientArea();
    // Up with nothing selected: the last line, shown at the bottom.
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_EQ(frame->selectedLine, 29);
    EXPECT_EQ(frame->topLine, 30 - frame->visibleLines);
    EXPECT_EQ(frame->VerticalBar()->value(), frame->topLine);
    // Down on the last line: line 0 at the top.
    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(frame->selectedLine, 0);
    EXPECT_EQ(frame->topLine, 0);
    // Walking down past the bottom scrolls one line at a time.
    for (int i = 0; i < frame->visibleLines; ++i)
        QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(frame->selectedLine, frame->visibleLines);
    EXPECT_EQ(frame->topLine, 1);
    EXPECT_EQ(frame->currentMenu->savedTopLine, 1);
    // Up from line 0 wraps to the end again; upper-case P does nothing.
    QTest::keyClick(client, Qt::Key_Home);
    EXPECT_EQ(frame->topLine, 0);
    QTest::keyClick(client, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(frame->history->Count(), 1);

    // An empty menu: nothing gets selected either way.
    frame->OnCommand(151);
    frame->history->DetachAt(0); // the history list, emptied
    frame->RelayoutClient();
    QTest::keyClick(client, Qt::Key_Up);
    EXPECT_EQ(frame->selectedLine, -1);
    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(frame->selectedLine, -1);
}

TEST_F(FrameMenuView, ClicksSelectAndEnterOrADoubleClickOpens) {
    Start();
    // Line 1 of A leads to B, which waits in the cache.
    CGopherDirItem b("B", 70, "cache.invalid", "/B");
    auto menuB = std::make_unique<CGopherMenu>(b);
    CreateItem('0', "In B", 70, "cache.invalid", "/B/0", '\0', menuB.get());
    CGopherMenu* shownA = ShowBuiltMenu("A", 3);
    shownA->Replace(1, b.Clone());
    frame->menuCache.PutMenu(std::move(menuB));
    QWidget* client = frame->ClientArea();

    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    EXPECT_EQ(frame->selectedLine, 1);
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    EXPECT_EQ(frame->selectedLine, -1); // the selected line deselects
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(2));
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(5));
    EXPECT_EQ(frame->selectedLine, -1); // below the last line deselects

    // Enter opens the selected line; p goes back.
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(WindowTitle(), "B");
    QTest::keyClick(client, Qt::Key_P);
    EXPECT_EQ(WindowTitle(), "A");
    ASSERT_EQ(frame->history->Count(), 1);

    // A double click on the selected line: the first click deselects, the
    // double click selects it again and opens it.
    QTest::mouseClick(client, Qt::LeftButton, {}, LinePoint(1));
    ASSERT_EQ(frame->selectedLine, 1);
    QTest::mouseDClick(client, Qt::LeftButton, {}, LinePoint(1));
    EXPECT_EQ(WindowTitle(), "B");
    EXPECT_EQ(frame->history->Count(), 2);
    EXPECT_EQ(frame->selectedLine, -1);

    // The marker cell of an item that is not Gopher+ beeps.
    const int beeps = desktop.beeps;
    const int markerX = frame->TextX() - 2 * frame->cellWidth - 1 + 2;
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(markerX, LinePoint(1).y()));
    EXPECT_EQ(desktop.beeps, beeps + 1);
    EXPECT_EQ(frame->selectedLine, -1);
}

TEST_F(FrameMenuView, TheTypeImageOpensTheAttributeMenuAndItsChoiceRuns) {
    Start();
    ShowBuiltMenu("A", 2);
    const CGopherItem* item = frame->currentMenu->At(1);
    desktop.popupAnswers = {153}; // "Info"
    const int iconX = frame->TextX() - frame->cellWidth / 2;
    QTest::mouseClick(frame->ClientArea(), Qt::LeftButton, {}, QPoint(iconX, LinePoint(1).y()));
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(desktop.popups[0].front().text, "Info");
    EXPECT_EQ(frame->attributePopupLine, 1);
    EXPECT_EQ(frame->selectedLine, -1);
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
    v->setSliderDown(true);
    v->setSliderPosition(5);
    EXPECT_EQ(frame->topLine, 5); // while dragging
    v->setSliderPosition(9);
    EXPECT_EQ(frame->topLine, 9);
    v->setSliderDown(false);
    EXPECT_EQ(frame->topLine, 9);
    EXPECT_EQ(frame->currentMenu->savedTopLine, 9);

    ASSERT_GT(frame->maxLeftColumn, 3);
    QScrollBar* hb = frame->HorizontalBar();
    hb->setSliderDown(true);
    hb->setSliderPosition(3);
    EXPECT_EQ(frame->leftColumn, 0); // not while dragging
    hb->setSliderDown(false);
    EXPECT_EQ(frame->leftColumn, 3);
    EXPECT_EQ(frame->TextX(), 5 * frame->capsWidth - 3 * frame->charWidth);

    // Keys: Left and Right move eight columns, clamped at the ends.
    QTest::keyClick(frame->ClientArea(), Qt::Key_Left);
    EXPECT_EQ(frame->leftColumn, 0);
    QTest::keyClick(frame->ClientArea(), Qt::Key_Right);
    EXPECT_EQ(frame->leftColumn, std::min<int>(8, frame->maxLeftColumn));
    QTest::keyClick(frame->ClientArea(), Qt::Key_End);
    EXPECT_EQ(frame->topLine, frame->maxTopLine);
    QTest::keyClick(frame->ClientArea(), Qt::Key_PageUp);
    EXPECT_EQ(frame->topLine, frame->maxTopLine - frame->visibleLines);
}

TEST_F(FrameMenuView, PageUpInATinyAreaMovesOneLine) {
    Start();
    ShowBuiltMenu("A", 10);
    frame->Relayout(frame->clientWidth, 20 + frame->hBarHeight + frame->lineHeight - 1);
    ASSERT_EQ(frame->visibleLines, 0);
    frame->ScrollVertical(ScrollBottom, 0);
    ASSERT_EQ(frame->topLine, 10);
    frame->ScrollVertical(PageUp, 0);
    EXPECT_EQ(frame->topLine, 9);
}

TEST_F(FrameMenuView, PaintsTheMenuForAScreenshot) {
    Start();
    frame->resize(520, 300);
    ShowBuiltMenu("A", 2);
    ShowBuiltMenu("B", 0);
    frame->currentMenu->Append(CreateItem('1', "Directory", 70, "h", "/d", '+'));
    frame->currentMenu->Append(CreateItem('7', "Search \xe9t\xe9", 70, "h", "/s", '\0'));
    auto noImage = CreateItem('0', std::string("Tag only\0NUL", 12), 70, "h", "/t", '\0');
    noImage->SetIcon(nullptr);
    frame->currentMenu->Append(std::move(noImage));
    frame->RelayoutClient();
    frame->OnCommand(40);
    frame->OnCommand(40);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( A )");
    EXPECT_EQ(frame->LineText(2), QString::fromLatin1(" Search \xe9t\xe9"));
    const int before = frame->paintPasses;
    const QImage shot = frame->grab().toImage();
    EXPECT_GT(frame->paintPasses, before);
    const QString path =
        QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR)).filePath(QStringLiteral("frame_menu.png"));
    EXPECT_TRUE(shot.save(path));
    // The selected line is highlighted right of the image column.
    const QPoint inside =
        frame->ClientArea()->mapTo(frame.get(), QPoint(frame->textWidth - 5, LinePoint(1).y()));
    EXPECT_EQ(shot.pixelColor(inside), frame->ClientArea()->palette().color(QPalette::Highlight));
}

} // namespace
} // namespace corvane::test
