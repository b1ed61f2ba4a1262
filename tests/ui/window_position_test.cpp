#include "frame_fixture.h"
#include "ui/window_position.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WindowPosition, FitWithinTheWorkArea) {
    const QRect area(0, 0, 1280, 1000);
    struct Case {
        QRect outer, fitted;
    };
    const Case cases[] = {
        {QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},   // fits: unchanged
        {QRect(900, 700, 800, 600), QRect(480, 400, 800, 600)}, // moved back in
        {QRect(-300, -20, 800, 600), QRect(0, 0, 800, 600)},    // off the top left
        {QRect(10, 10, 2560, 2000), QRect(0, 0, 1280, 1000)},   // a 2x rectangle on a 1x screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWithin(c.outer, area), c.fitted) << c.outer.x() << "," << c.outer.y();
    // A work area that does not start at the origin.
    EXPECT_EQ(FitWithin(QRect(0, 0, 300, 200), QRect(1280, 24, 1024, 744)),
              QRect(1280, 24, 300, 200));
}

TEST(WindowPosition, ClientSizeLeavesRoomForTheFrame) {
    EXPECT_EQ(ClientSizeFor(QRect(10, 20, 640, 480), QMargins(1, 22, 1, 4)), QSize(638, 454));
    EXPECT_EQ(ClientSizeFor(QRect(10, 20, 640, 480), QMargins()), QSize(640, 480));
    EXPECT_EQ(ClientSizeFor(QRect(0, 0, 3, 3), QMargins(5, 5, 5, 5)), QSize(1, 1));
}

// Document windows: the frame they will get counts, so the title bar never
// pushes the bottom off the screen (seen at scale 2 under openbox).
TEST(WindowPosition, CascadedDocumentWindowsFitWithTheirFrame) {
    const QMargins frame(1, 10, 1, 3);
    struct Case {
        QRect anchor;
        QSize client;
        int step;
        QRect room, outer;
    };
    const Case cases[] = {
        // Room to spare: 40 + step right and down of the anchor, frame around.
        {QRect(100, 100, 642, 505), QSize(560, 440), 32, QRect(0, 0, 1280, 1024),
         QRect(172, 172, 562, 453)},
        // A screen of 640 x 512: moved up and left, shrunk to fit with a margin.
        {QRect(0, 7, 640, 505), QSize(576, 448), 0, QRect(0, 0, 640, 512), QRect(40, 43, 578, 461)},
        {QRect(0, 0, 640, 505), QSize(900, 700), 0, QRect(0, 0, 640, 512), QRect(0, 0, 632, 504)},
    };
    for (const Case& c : cases) {
        const QRect outer = CascadedOuter(c.anchor, frame, c.client, c.step, c.room);
        EXPECT_EQ(outer, c.outer) << c.client.width() << "x" << c.client.height();
        EXPECT_TRUE(c.room.contains(outer));
        EXPECT_EQ(ClientSizeFor(outer, frame).grownBy(frame), outer.size());
    }
}

class FrameWindowPosition : public test::FrameTest {};

TEST_F(FrameWindowPosition, SavedRectangleTooBigForTheScreenOpensFittedAndDefaultFits) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    SetIni("Position", "Left", "40");
    SetIni("Position", "Top", "30");
    SetIni("Position", "Right", std::to_string(40 + 2 * available.width()));
    SetIni("Position", "Bottom", std::to_string(30 + 2 * available.height()));
    frame = std::make_unique<CGopherFrame>(&desktop);
    frame->StartUp();
    // The frame is taken off once the window is framed.
    EXPECT_TRUE(
        test::PumpUntil([&] { return frame->frameGeometry().size() == available.size(); }, 2000));
    EXPECT_TRUE(available.contains(frame->frameGeometry())) << frame->frameGeometry().width();
    EXPECT_EQ(frame->frameGeometry().size(), available.size());
    frame.reset();

    SetIni("Position", "Right", "-1");
    frame = std::make_unique<CGopherFrame>(&desktop);
    frame->StartUp();
    EXPECT_LE(frame->frameGeometry().width(), available.width());
    EXPECT_LE(frame->frameGeometry().height(), available.height());
}

} // namespace
} // namespace corvane
