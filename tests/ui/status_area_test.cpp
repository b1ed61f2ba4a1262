/*
 * Checks the status strip against the connection slots it shows. Most tests change a slot with
 * SetSlotState and read back the label, the activity square, the accessible name or the number of
 * paints; the strip follows without being told by the test. Others check the layout at several
 * widths and heights, the commands its buttons send and the dialog that ends a transfer. Slot
 * states are kept outside the strip and outlast a test, so the fixture sets them to Idle before
 * and after.
 */
#include "net/connection_table.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"
#include "ui/item_images.h"
#include "ui/status_area.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane {
namespace {

// The expected label box height of 16 (20 - 4) and the font limit of 15 (20 - 5) in the layout
// test derive from this.
constexpr int kStripHeight = 20;

// Shows a strip at the bottom of a host window and records the commands its buttons send.
class StatusStrip : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: the pictures asked for below are looked up by name among the loaded
        // ones.
        ASSERT_TRUE(LoadItemImages());
        for (int slot = 0; slot < kSlotCount; ++slot)
            SetSlotState(slot, Idle);
        host = std::make_unique<QWidget>();
        // As in the window: the strip's parent paints with another role.
        host->setBackgroundRole(QPalette::Base);
        // 60 pixels high, so the strip of 20 placed at y 40 fills the bottom.
        host->resize(640, 60);
        CGopherStatusArea::Images images{ItemImage("previous"), ItemImage("previousd"),
                                         ItemImage("home"), ItemImage("homed")};
        // The host becomes the parent and so the owner: Qt deletes the strip with it, and the
        // fixture keeps a plain pointer.
        strip = new CGopherStatusArea(host.get(), images,
                                      [this](int command) { commands.push_back(command); });
        strip->LayoutStrip(0, 40, 640, kStripHeight);
        host->show();
    }
    void TearDown() override {
        for (int slot = 0; slot < kSlotCount; ++slot)
            SetSlotState(slot, Idle);
        host.reset();
    }
    // The colour in the middle of a slot's activity square as painted.
    QColor SquareColour(int slot) {
        // grab() renders the widget on the spot, so a test sees the current state without running
        // the event loop first.
        QImage image = strip->grab().toImage();
        return image.pixelColor(strip->ActivitySquare(slot).center());
    }

    std::unique_ptr<QWidget> host;
    CGopherStatusArea* strip = nullptr;
    // Command numbers in the order the buttons sent them.
    std::vector<int> commands;
};

TEST(StatusByteCount, Format) {
    struct Case {
        uint32_t count;
        const char* text;
    };
    // Counts are cut, not rounded: one byte below 1 MiB is still "1023K", and 5 MiB and one byte
    // is "5M". M is the largest unit, so the highest 32-bit count reads "4095M".
    const Case cases[] = {{0, "0"},
                          {1023, "1023"},
                          {1024, "1K"},
                          {1024 * 1024 - 1, "1023K"},
                          {1024 * 1024, "1M"},
                          {5 * 1024 * 1024 + 1, "5M"},
                          {0xFFFFFFFFu, "4095M"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatByteCount(c.count).toStdString(), c.text) << c.count;
}

TEST_F(StatusStrip, StateTextsAndActivitySquares) {
    // Idle squares are the strip's face: the window colour of the palette.
    const QColor none = strip->palette().color(QPalette::Window), white(Qt::white),
                 green(0, 255, 0);
    // A state to set, the count passed with it, and the label and square colour that must follow.
    struct Step {
        SlotState state;
        uint32_t count;
        const char* label;
        QColor square;
    };
    // One transfer's life on slot 1, in the order the connection layer goes.
    const Step steps[] = {
        {Resolving, 0, "Resolve", none},
        {Connecting, 0, "Connect", white},
        {Waiting, 0, "0", white},
        {Receiving, 1023, "1023", green},
        {Waiting, 0, "1023", white},
        {Receiving, 2048, "2K", green},
        {Receiving, 3 << 20, "3M", green},
        {Aborted, 0, "Aborted", none},
        {Idle, 0, "", none},
        {Resolving, 0, "Resolve", none},
        {Waiting, 0, "Resolve", white},
    };
    // The steps build on one another. Waiting passes 0 yet keeps the last count, so "1023" stays
    // after Receiving 1023. In the last step Waiting follows Resolving with no Connecting between
    // them, and the label stays "Resolve" instead of turning into a count.
    for (const Step& step : steps) {
        SetSlotState(1, step.state, step.count);
        EXPECT_EQ(strip->SlotLabel(1).toStdString(), step.label) << step.state;
        // White marks a connection being made or waiting and green marks arriving data; the other
        // states leave the strip's own colour.
        EXPECT_EQ(SquareColour(1), step.square) << step.state;
    }
    // The other slots were never touched.
    EXPECT_EQ(strip->SlotLabel(0), QString());
    EXPECT_EQ(SquareColour(2), none);
}

TEST_F(StatusStrip, SecureHandshakeAndAFallBackToPlainAreShown) {
    // The handshake comes after the connection is made and before the first wait, and has its own
    // word and a white square.
    SetSlotState(1, Connecting);
    SetSlotState(1, Securing);
    EXPECT_EQ(strip->SlotLabel(1), QStringLiteral("Secure"));
    EXPECT_EQ(SquareColour(1), QColor(Qt::white));
    SetSlotState(1, Waiting);
    // The count starts at 0 after the handshake, as it does after a plain connect.
    EXPECT_EQ(strip->SlotLabel(1), QStringLiteral("0"));
    SetSlotState(1, Idle);

    // A server without TLS under Prefer TLS: "Plain" stays until data comes.
    test::TempHome home;
    test::ScriptedDesktop desktop;
    // Two scripts for two connections. The first answers the TLS attempt with plain text, which
    // makes the handshake fail; the second serves the plain retry and pauses before it replies, so
    // the reader has to wait.
    test::ScriptedServer server(std::vector<test::ServerScript>{
        {test::SendPiece("3no TLS here\r\n")},
        {test::ReceiveUntil("\n"), test::PauseFor(200), test::SendPiece("iok\t\tx\t1\r\n")}});
    const int slot = OpenConnection("127.0.0.1", "plain", server.port(), 1, Transport::TlsOrPlain);
    ASSERT_GE(slot, 0);
    // The failed handshake and the second connection both happen inside OpenConnection, so the
    // label is already there when it returns.
    EXPECT_EQ(strip->SlotLabel(slot), QStringLiteral("Plain"));
    std::vector<QString> waiting;
    // Runs during the network waits and notes what the strip shows at that moment. Returning true
    // lets the wait go on.
    desktop.onWaitPass = [&] {
        waiting.push_back(strip->SlotLabel(slot));
        return true;
    };
    SendString(slot, "\r\n");
    char line[64];
    EXPECT_GT(ReadLine(slot, line, sizeof line), 0);
    ASSERT_FALSE(waiting.empty());
    // An ordinary wait would show "0" here, so this proves that the wait did not wipe the word
    // out.
    EXPECT_EQ(waiting.front(), QStringLiteral("Plain"));
    // The reply line has ten bytes: "iok", a tab, a tab, "x", a tab, "1" and the CR LF. The count
    // replaces the word once they arrive.
    EXPECT_EQ(strip->SlotLabel(slot), QStringLiteral("10"));
    CloseConnection(slot);
}

// Readers hear each slot through its button: its number, state, count and
// peer, and every other button by its name.
TEST_F(StatusStrip, SlotsAndButtonsAreNamedForReaders) {
    struct Step {
        SlotState state;
        uint32_t count;
        const char* name;
    };
    // Set before the states, because the names below, apart from the idle one, end with the host.
    // Slots count from 0 and the spoken number from 1, so slot 2 is "Connection 3".
    SetSlotPeer(2, "Report", "gopher.example.org", "70");
    const Step steps[] = {
        {Resolving, 0, "Connection 3: resolving from gopher.example.org"},
        {Connecting, 0, "Connection 3: connecting from gopher.example.org"},
        {Securing, 0, "Connection 3: securing from gopher.example.org"},
        {Unsecured, 0, "Connection 3: falling back to plain from gopher.example.org"},
        {Receiving, 34 * 1024, "Connection 3: receiving, 34K from gopher.example.org"},
        {Waiting, 0, "Connection 3: waiting, 34K from gopher.example.org"},
        {Ended, 0, "Connection 3: ended from gopher.example.org"},
        {Idle, 0, "Connection 3: idle"},
    };
    // Slot buttons have consecutive ids, so the button of slot 2 is two above the first.
    ImageButton* button = strip->Button(CGopherStatusArea::kSlotButton0 + 2);
    for (const Step& step : steps) {
        SetSlotState(2, step.state, step.count);
        EXPECT_EQ(button->accessibleName().toStdString(), step.name);
    }
    // The button can be reached with the Tab key, but a mouse click does not move the focus to it.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(strip->Button(CGopherStatusArea::kSlotButton0)->accessibleName(),
              QStringLiteral("Connection 1: idle"));
    EXPECT_EQ(strip->Button(CGopherStatusArea::kHomeButton)->accessibleName(),
              QStringLiteral("Go Home"));
    EXPECT_EQ(strip->Button(CGopherStatusArea::kPreviousButton)->accessibleName(),
              QStringLiteral("Previous Menu"));
    ImageButton* mode = strip->Button(CGopherStatusArea::kCopyModeButton);
    EXPECT_EQ(mode->accessibleName(), QStringLiteral("Copy Mode"));
    strip->ShowCopyMode(true);
    // The name stays the same in both modes; the mode itself is told by the description.
    EXPECT_EQ(mode->accessibleDescription(), QStringLiteral("on"));
}

TEST_F(StatusStrip, EndedHoldsWhileCountsArriveUntilIdle) {
    SetSlotPeer(0, "Report", "127.0.0.1", "70");
    SetSlotState(0, Connecting);
    SetSlotState(0, Receiving, 4096);
    EXPECT_EQ(strip->SlotLabel(0), QStringLiteral("4K"));
    SetSlotState(0, Ended);
    // Data still on its way after the user's End must not bring the count back: with 8192 bytes
    // reported and a wait after that, the label remains "Ended" and the square stays off.
    SetSlotState(0, Receiving, 8192);
    SetSlotState(0, Waiting);
    EXPECT_EQ(strip->SlotLabel(0), QStringLiteral("Ended"));
    EXPECT_EQ(SquareColour(0), strip->palette().color(QPalette::Window));
    // Idle releases the slot, and its label is empty again for the next transfer.
    SetSlotState(0, Idle);
    EXPECT_EQ(strip->SlotLabel(0), QString());
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

TEST_F(StatusStrip, ReceivesPaintOnlyWhenTheTextChangesAndThroughTheEventLoop) {
    SetSlotState(0, Connecting);
    SetSlotState(0, Receiving, 0);
    // Delivers the paints left over from the set-up, so that the counter below starts from a
    // settled strip.
    QApplication::processEvents();
    PaintCounter counter(strip);
    // A thousand receives within the same KiB: the label stays "5K".
    for (uint32_t count = 5 * 1024; count < 6 * 1024; ++count)
        SetSlotState(0, Receiving, count);
    // The label changed once, from "0" to "5K", but the repaint is merely queued. Painting inside
    // SetSlotState would slow the receiving loop down.
    EXPECT_EQ(counter.paints, 0);
    QApplication::processEvents();
    // The 1024 updates end in one paint. The second run of the event loop below shows that nothing
    // was left in the queue.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(strip->SlotLabel(0), QStringLiteral("5K"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // The next KiB shows once the event loop runs, as inside a network wait.
    SetSlotState(0, Receiving, 6 * 1024);
    SetSlotState(0, Receiving, 6 * 1024 + 1);
    EXPECT_EQ(counter.paints, 1);
    QApplication::processEvents();
    // 6144 and 6145 bytes both read "6K", so the two calls cost one paint between them.
    EXPECT_EQ(counter.paints, 2);
    EXPECT_EQ(strip->SlotLabel(0), QStringLiteral("6K"));
}

TEST_F(StatusStrip, NarrowStripsNeverOverlap) {
    // From room for all slots down to less than the buttons need. Slots that do not fit are left
    // out instead of being squeezed.
    for (int width : {640, 420, 400, 330, 250, 180, 100, 40}) {
        strip->LayoutStrip(0, 40, width, kStripHeight);
        // 703 is the leftmost and 700 the rightmost of the buttons at the right end, so this
        // rectangle also covers what lies between them.
        const QRect buttons = strip->Button(703)->geometry().united(strip->Button(700)->geometry());
        std::vector<QRect> parts{buttons};
        for (int slot = 0; slot < strip->ShownSlots(); ++slot) {
            parts.push_back(strip->Button(720 + slot)->geometry());
            parts.push_back(strip->LabelBox(slot));
            parts.push_back(strip->ActivitySquare(slot));
            EXPECT_GE(strip->Button(720 + slot)->geometry().left(), 0) << width;
            EXPECT_GE(strip->BoxWidth(),
                      QFontMetrics(strip->LabelFont()).horizontalAdvance("Connect") + 6)
                << "no state word is clipped at " << width;
        }
        // Compares each pair of parts once; two rectangles that just touch do not count as
        // intersecting.
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a].intersects(parts[b])) << width << ": " << a << " " << b;
        // isVisibleTo asks whether the button itself is hidden within the strip, whatever the
        // state of the host window.
        for (int slot = strip->ShownSlots(); slot < kSlotCount; ++slot)
            EXPECT_FALSE(strip->Button(720 + slot)->isVisibleTo(strip)) << width;
    }
    // Going back to the full width must bring the hidden slots back, so nothing may depend on the
    // layout before.
    strip->LayoutStrip(0, 40, 640, kStripHeight);
    EXPECT_EQ(strip->ShownSlots(), kSlotCount);
    EXPECT_EQ(strip->BoxWidth(),
              std::max(60, QFontMetrics(strip->LabelFont()).horizontalAdvance("Connect") + 8));
}

TEST_F(StatusStrip, LayoutFollowsTheStripHeight) {
    // The box width depends on the font, so the positions below are worked out from the measured
    // value and not written as fixed numbers.
    const int w20 = strip->BoxWidth();
    EXPECT_GE(w20, 60);
    EXPECT_EQ(w20, std::max(60, QFontMetrics(strip->LabelFont()).horizontalAdvance("Connect") + 8));
    EXPECT_LE(QFontMetrics(strip->LabelFont()).height(), kStripHeight - 5);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QRect box = strip->LabelBox(slot);
        // With a width of 60 the boxes start at 40, 140 and 240. In the first slot the button then
        // spans 15 to 36, the box 40 to 100 and the square 104 to 112; the next button starts at
        // 115.
        EXPECT_EQ(box, QRect(40 + slot * (w20 + 40), 2, w20, kStripHeight - 4));
        EXPECT_EQ(strip->Button(720 + slot)->geometry(), QRect(box.left() - 4 - 21, 1, 21, 17));
        EXPECT_EQ(strip->ActivitySquare(slot), QRect(box.left() + w20 + 4, 4, 8, 8));
    }
    // The right-hand buttons are placed from the right edge in steps of 21 pixels: x is 619, 598
    // and 577 at a width of 640.
    EXPECT_EQ(strip->Button(700)->geometry(), QRect(640 - 21, 1, 21, 17));
    EXPECT_EQ(strip->Button(701)->geometry(), QRect(640 - 42, 1, 21, 17));
    EXPECT_EQ(strip->Button(703)->geometry(), QRect(640 - 63, 1, 21, 17));
    EXPECT_EQ(strip->geometry(), QRect(0, 40, 640, kStripHeight));

    // A taller strip gets a bigger font and wider boxes.
    strip->LayoutStrip(0, 0, 640, 60);
    EXPECT_GT(strip->BoxWidth(), w20);
    EXPECT_EQ(strip->BoxWidth(),
              std::max(60, QFontMetrics(strip->LabelFont()).horizontalAdvance("Connect") + 8));
}

TEST_F(StatusStrip, RightHandButtonsSendCommands) {
    QTest::mouseClick(strip->Button(703), Qt::LeftButton);
    QTest::mouseClick(strip->Button(701), Qt::LeftButton);
    QTest::mouseClick(strip->Button(700), Qt::LeftButton);
    // The command differs from the id of the button that sends it: 703 sends 129, 701 sends 406
    // and 700 sends 150.
    EXPECT_EQ(commands, (std::vector<int>{129, 406, 150}));
}

TEST_F(StatusStrip, CopyModeImages) {
    ImageButton* mode = strip->Button(703);
    // Compares the pictures by their pixels. The pressed one has the same name with "d" added, as
    // in "viewmode" and "viewmoded".
    auto shows = [mode](const char* name) {
        return mode->NormalImage().toImage() == ItemImage(name).toImage() &&
               mode->PressedImage().toImage() == ItemImage(QString(name) + "d").toImage();
    };
    EXPECT_TRUE(shows("viewmode"));
    strip->ShowCopyMode(true);
    EXPECT_TRUE(strip->CopyModeShown());
    EXPECT_TRUE(shows("filemode"));
    // A second call with the same value must change nothing: the argument is the mode itself and
    // not a request to switch.
    strip->ShowCopyMode(true);
    EXPECT_TRUE(shows("filemode"));
    strip->ShowCopyMode(false);
    EXPECT_TRUE(shows("viewmode"));
    // Held down, a button draws its pressed image.
    mode->setDown(true);
    // Both sides are converted because QImage treats pictures of different pixel formats as
    // unequal even if they look the same.
    EXPECT_EQ(mode->grab().toImage().convertToFormat(QImage::Format_RGB32),
              ItemImage("viewmoded").toImage().convertToFormat(QImage::Format_RGB32));
}

// Runs `action` on the Transfer Terminate dialog once it is open.
void OnDialog(std::function<void(TransferTerminateDialog*)> action, bool* opened) {
    // Queue it before the click that opens the dialog. `opened` tells the caller whether a dialog
    // was found, and it must still exist when the timer fires. Without a dialog the action is
    // skipped.
    QTimer::singleShot(0, [action, opened] {
        auto* dialog = qobject_cast<TransferTerminateDialog*>(QApplication::activeModalWidget());
        *opened = dialog != nullptr;
        if (dialog)
            action(dialog);
    });
}

TEST_F(StatusStrip, TransferTerminateDialogSetsTheSlotState) {
    struct Case {
        int button;
        SlotState after;
        const char* label;
    };
    // Cancel leaves the transfer as it was: still Receiving, and 1500 bytes still read "1K".
    const Case cases[] = {{TransferTerminateDialog::kAbortId, Aborted, "Aborted"},
                          {TransferTerminateDialog::kEndId, Ended, "Ended"},
                          {TransferTerminateDialog::kCancelId, Receiving, "1K"}};
    for (const Case& c : cases) {
        SetSlotPeer(2, "Big File", "127.0.0.1", "7070");
        SetSlotState(2, Connecting);
        SetSlotState(2, Receiving, 1500);
        bool opened = false;
        QString name, peer, caption;
        OnDialog(
            [&](TransferTerminateDialog* dialog) {
                name = dialog->NameText();
                peer = dialog->PeerText();
                caption = dialog->windowTitle();
                QTest::mouseClick(dialog->Button(c.button), Qt::LeftButton);
            },
            &opened);
        // The click returns after the dialog has closed, so the texts and the new state are in
        // place for the checks below.
        QTest::mouseClick(strip->Button(722), Qt::LeftButton);
        ASSERT_TRUE(opened);
        EXPECT_EQ(caption, QStringLiteral("Transfer Terminate"));
        EXPECT_EQ(name, QStringLiteral("Big File"));
        // The host, two blanks and the port in brackets.
        EXPECT_EQ(peer, QStringLiteral("127.0.0.1  (7070)"));
        EXPECT_EQ(GetSlotState(2), c.after) << c.button;
        EXPECT_EQ(strip->SlotLabel(2).toStdString(), c.label);
        // Needed before the next round, because Ended would hold its label against the new counts
        // until the slot is idle.
        SetSlotState(2, Idle);
    }
}

TEST_F(StatusStrip, IdleSlotButtonBeepsAndOpensNothing) {
    test::ScriptedDesktop desktop;
    bool opened = false;
    // If a dialog did open, this would close it, so the test would fail instead of hanging.
    OnDialog([](TransferTerminateDialog* dialog) { dialog->reject(); }, &opened);
    QTest::mouseClick(strip->Button(720), Qt::LeftButton);
    // No dialog means no event loop inside the click, so the queued timer is still waiting. It has
    // to run here, before `opened` is checked and goes out of scope.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(desktop.beeps, 1);
}

TEST_F(StatusStrip, SlotThatEndsWhileTheDialogIsOpenStaysIdle) {
    SetSlotState(0, Connecting);
    bool opened = false;
    OnDialog(
        [](TransferTerminateDialog* dialog) {
            // The transfer ends by itself while the user is still deciding. The Abort that follows
            // must find the slot idle and leave it so, or a free slot would be marked as aborted.
            SetSlotState(0, Idle);
            QTest::mouseClick(dialog->Button(TransferTerminateDialog::kAbortId), Qt::LeftButton);
        },
        &opened);
    // Called directly instead of through a click; it returns when the dialog is closed.
    strip->OnSlotButton(0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(GetSlotState(0), Idle);
}

TEST_F(StatusStrip, NamesAndScreenshot) {
    EXPECT_EQ(strip->objectName(), QStringLiteral("GopherStatusArea"));
    EXPECT_EQ(strip->property("controlId").toInt(), 1000);
    // A local child of the host: it is destroyed at the end of the test, before TearDown deletes
    // the host, so it is not deleted twice.
    CGopherFillArea filler(host.get());
    EXPECT_EQ(filler.objectName(), QStringLiteral("GopherFillArea"));
    EXPECT_EQ(filler.property("controlId").toInt(), 1001);

    // Sets up a varied picture: one slot receiving, one connecting, one resolving, and the copy
    // mode on.
    SetSlotPeer(0, "About Gopher", "127.0.0.1", "70");
    SetSlotState(0, Connecting);
    SetSlotState(0, Receiving, 37 * 1024);
    SetSlotState(1, Connecting);
    SetSlotState(2, Resolving);
    strip->ShowCopyMode(true);
    const QString path = QDir(CORVANE_TEST_BINARY_DIR).filePath("status_strip.png");
    // Saved at twice its size to be looked at by eye. The test itself checks only that the file
    // could be written, not what it shows.
    EXPECT_TRUE(strip->grab().scaled(strip->size() * 2).save(path));
}

} // namespace
} // namespace corvane
