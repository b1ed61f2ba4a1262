/*
 * Tests leaving the program while a download is stuck: a scripted server stalls in mid-listing,
 * and a 200 ms timer acts from inside the wait that Navigate blocks in. One Exit only aborts the
 * slot and the window closes later, whereas a second Exit or a direct close shuts it at once.
 */
#include "frame_fixture.h"

#include "support/scripted_server.h"

namespace corvane::test {
namespace {

using FrameExit = FrameTest;

// Sends the start of a listing, then neither sends nor closes.
ServerScript HeldTransfer() {
    // The piece stops inside the host field with no line end, so the fetch has an incomplete line
    // and stays busy until the client gives up.
    return {ReceiveUntil("\n"), SendPiece("1Partial\tx\t127"), HoldOpen()};
}

TEST_F(FrameExit, ExitWithATransferRunningClosesOnceTheSlotIsIdle) {
    ScriptedServer server(HeldTransfer());
    Start();
    CGopherDirItem held("Held", server.port(), "127.0.0.1", "/held");
    // Both start values are the failing ones, so a timer that never fires cannot pass the checks
    // below.
    bool closedByExit = true;
    SlotState stateAfterExit = Idle;
    After(200, [&] {
        frame->OnCommand(CommandId::Exit);
        closedByExit = frame->IsClosed();
        stateAfterExit = GetSlotState(0);
    });
    EXPECT_FALSE(Navigate(held, true, -1));
    EXPECT_FALSE(closedByExit); // Exit returned; the timer finishes it
    EXPECT_EQ(stateAfterExit, Aborted);
    EXPECT_EQ(GetSlotState(0), Idle);
    EXPECT_TRUE(PumpUntil([this] { return frame->IsClosed(); }, 2000));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(desktop.boxes.empty()); // an aborted fetch says nothing
    EXPECT_TRUE(server.WaitForFinished(1));
}

TEST_F(FrameExit, ExitChosenAgainOrTheWindowClosedDoesNotWait) {
    const std::vector<std::pair<const char*, std::function<void(CGopherFrame&)>>> ways = {
        {"Exit twice",
         [](CGopherFrame& f) {
             f.OnCommand(CommandId::Exit);
             f.OnCommand(CommandId::Exit);
         }},
        {"close from the system menu", [](CGopherFrame& f) { f.close(); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        // SetUp clears this global once per test, not per pass, so closing the first window must
        // not affect the second.
        ClosingDown = false;
        ScriptedServer server(HeldTransfer());
        Start();
        CGopherDirItem held("Held", server.port(), "127.0.0.1", "/held");
        bool closedAtOnce = false;
        After(200, [&] {
            closeIt(*frame);
            closedAtOnce = frame->IsClosed();
        });
        EXPECT_FALSE(Navigate(held, true, -1));
        EXPECT_TRUE(closedAtOnce);
        EXPECT_EQ(GetSlotState(0), Idle);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_TRUE(server.WaitForFinished(1));
        // Nothing runs in a closed window.
        Command(CommandId::History);
        EXPECT_NE(frame->State().Current(), &frame->State().History());
        // Destroys the window before this pass's server goes out of scope.
        frame.reset();
    }
}

} // namespace
} // namespace corvane::test
