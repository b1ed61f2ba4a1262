// Transfers in the real window run side by side: none stalls, cuts or
// freezes another, dialogs stop none of them, the keyboard and End stop
// them, and a menu draws while it arrives.
#include "frame_fixture.h"

#include "support/scripted_server.h"
#include "ui/modal_run.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::test {
namespace {

// The byte at `offset` of a paced document.
char PatternByte(uint64_t offset) {
    return static_cast<char>((offset * 7 + offset / 251) & 0xff);
}

// Serves one document of `total` pattern bytes in 64 KiB pieces, pausing
// `pauseMilliseconds` after every `pauseEvery` bytes, and measures how long
// any one send had to wait for the client to read.
class PacedDocumentServer {
public:
    PacedDocumentServer(uint64_t total, uint64_t pauseEvery, int pauseMilliseconds)
        : total_(total), pauseEvery_(pauseEvery), pause_(pauseMilliseconds) {
        std::vector<int> sockets;
        EXPECT_TRUE(ListenOnLoopback(Loopback::Ipv4, 4, sockets, port_));
        listener_ = sockets.empty() ? -1 : sockets[0];
        thread_ = std::thread([this] { Serve(); });
    }
    ~PacedDocumentServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    uint16_t port() const { return port_; }
    uint64_t Sent() const { return sent_; }
    bool Finished() const { return finished_; }
    // The longest any send waited on the client, in milliseconds.
    int64_t LongestStall() const { return longestStall_; }

private:
    void Serve() {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        char c = 0;
        while (!stop_ && recv(fd, &c, 1, 0) == 1 && c != '\n') {
        }
        std::vector<char> piece(64 * 1024);
        uint64_t sincePause = 0;
        while (!stop_ && sent_ < total_) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), total_ - sent_));
            for (size_t i = 0; i < n; ++i)
                piece[i] = PatternByte(sent_ + i);
            const auto start = std::chrono::steady_clock::now();
            size_t done = 0;
            while (done < n) {
                const ssize_t r = send(fd, piece.data() + done, n - done, MSG_NOSIGNAL);
                if (r <= 0)
                    break;
                done += static_cast<size_t>(r);
            }
            const int64_t waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count();
            longestStall_ = std::max<int64_t>(longestStall_, waited);
            if (done < n)
                break;
            sent_ += n;
            sincePause += n;
            if (sincePause >= pauseEvery_) {
                sincePause = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_));
            }
        }
        close(fd);
        finished_ = true;
    }

    uint64_t total_, pauseEvery_;
    int pause_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false}, finished_{false};
    std::atomic<uint64_t> sent_{0};
    std::atomic<int64_t> longestStall_{0};
    std::thread thread_;
};

std::string Listing(int lines) {
    std::string all;
    for (int i = 0; i < lines; ++i)
        all += MenuLine('0', "Line " + std::to_string(i), "/l" + std::to_string(i), 70);
    return all + ".\r\n";
}

// True when `path` holds exactly `size` bytes of the pattern.
bool HoldsPattern(const std::string& path, uint64_t size) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    uint64_t offset = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<uint64_t>(in.gcount());
        for (uint64_t i = 0; i < got; ++i)
            if (block[i] != PatternByte(offset + i))
                return false;
        offset += got;
    }
    return offset == size;
}

uint32_t CountOf(const std::string& displayName) {
    const int slot = SlotOf(displayName);
    return slot < 0 ? 0 : GetSlotInfo(slot).receivedCount;
}

class FrameTransfers : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Start();
        Command(CommandId::CopyMode); // documents go to the file chosen
    }
};

TEST_F(FrameTransfers, AStreamingDocumentStaysWholeWhileAnotherItemOpens) {
    constexpr uint64_t kSize = 192ull << 20;
    PacedDocumentServer document(kSize, 2u << 20, 20);
    ScriptedServer slowMenu(Reply(Listing(6), 4, 15));
    const std::string target = home.File("big.bin");
    desktop.fileAnswers = {target};
    CGopherDocItem big('9', "Big", document.port(), "127.0.0.1", "/big");
    bool saved = false;
    frame->RunOperation([&] { saved = frame->State().NavigateTo(big, true, -1) || true; });
    ASSERT_TRUE(PumpUntil([] { return CountOf("Big") > (1u << 20); }));

    // A second item through the address field while the document streams.
    frame->OpenAddress(QString::fromStdString(
        "gopher://127.0.0.1:" + std::to_string(slowMenu.port()) + "/1/slow"));
    const uint32_t before = CountOf("Big");
    ASSERT_TRUE(PumpUntil([this] { return frame->State().History().Count() == 1; }, 20000));
    const uint32_t after = CountOf("Big");
    EXPECT_GT(after, before) << "the document stopped receiving while the menu came";
    EXPECT_FALSE(document.Finished()) << "the document ended before the menu; pace it slower";

    Settle(60000);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(document.Finished());
    EXPECT_TRUE(HoldsPattern(target, kSize));
    EXPECT_TRUE(desktop.boxes.empty());
    // It never waited on the client for long: the window kept reading.
    EXPECT_LT(document.LongestStall(), 1000);
}

TEST_F(FrameTransfers, EndOnTheFirstTransferWhileTheSecondRunsKeepsWhatArrived) {
    const std::string head(100000, 'h');
    ScriptedServer held({ReceiveUntil("\n"), SendPiece(head), HoldOpen()});
    ScriptedServer slowMenu(Reply(Listing(6), 4, 20));
    const std::string target = home.File("held.bin");
    desktop.fileAnswers = {target};
    CGopherDocItem first('9', "Held", held.port(), "127.0.0.1", "/held");
    frame->RunOperation([&] { frame->State().NavigateTo(first, true, -1); });
    ASSERT_TRUE(PumpUntil([] { return CountOf("Held") == 100000u; }));
    CGopherDirItem second("Slow", slowMenu.port(), "127.0.0.1", "/slow");
    frame->RunOperation([&] { frame->State().NavigateTo(second, true, -1); });
    ASSERT_TRUE(PumpUntil([] { return CountOf("Slow") > 0; }));

    SetSlotState(SlotOf("Held"), Ended);
    // End takes effect while the second still runs, and keeps every byte.
    ASSERT_TRUE(PumpUntil([this, &target] { return home.Read("held.bin").size() == 100000u; }));
    EXPECT_GE(SlotOf("Slow"), 0);
    EXPECT_EQ(home.Read("held.bin"), head);
    Settle();
    EXPECT_EQ(WindowTitle(), "Slow");
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(FrameTransfers, ASaveDialogHeldOpenStopsNoOtherTransfer) {
    ScriptedServer document(Reply("document bytes"));
    ScriptedServer slowMenu(Reply(Listing(4), 2, 20));
    uint32_t countWhenOpened = 0, countWhenClosed = 0;
    // The file dialog stays open for a second, as a user choosing a name.
    desktop.onChooseFile = [&](const FileDialogRequest&) -> std::optional<std::string> {
        QDialog dialog(frame.get());
        QTimer::singleShot(1000, &dialog, &QDialog::accept);
        countWhenOpened = CountOf("Slow");
        ExecModal(dialog);
        countWhenClosed = CountOf("Slow");
        return home.File("doc.bin");
    };
    CGopherDirItem menu("Slow", slowMenu.port(), "127.0.0.1", "/slow");
    frame->RunOperation([&] { frame->State().NavigateTo(menu, true, -1); });
    ASSERT_TRUE(PumpUntil([] { return CountOf("Slow") > 0; }));
    CGopherDocItem doc('9', "Doc", document.port(), "127.0.0.1", "/doc");
    frame->RunOperation([&] { frame->State().NavigateTo(doc, true, -1); });
    Settle();
    EXPECT_GT(countWhenClosed, countWhenOpened + 20);
    EXPECT_EQ(home.Read("doc.bin"), "document bytes");
    EXPECT_EQ(WindowTitle(), "Slow");
}

TEST_F(FrameTransfers, EscapeStopsTheNewestTransfer) {
    CGopherMenu* a = ShowBuiltMenu("A", 3);
    ScriptedServer held(
        {ReceiveUntil("\n"), SendPiece("0Part\t/p\t127.0.0.1\t70\r\n"), HoldOpen()});
    CGopherDirItem item("Held", held.port(), "127.0.0.1", "/held");
    bool opened = true;
    frame->RunOperation([&] { opened = frame->State().NavigateTo(item, true, -1); });
    ASSERT_TRUE(PumpUntil([] { return CountOf("Held") > 0; }));
    QTest::keyClick(frame->ClientArea(), Qt::Key_Escape);
    Settle(3000);
    EXPECT_FALSE(opened);
    EXPECT_EQ(frame->State().Current(), a);
    EXPECT_EQ(frame->State().Shown(), a);
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(held.WaitForFinished(1));
}

TEST_F(FrameTransfers, ATricklingMenuDrawsItsFirstLinesBeforeItsLast) {
    ShowBuiltMenu("A", 3);
    // Two lines at once, then a line every 400 ms.
    const std::string first = MenuLine('0', "First", "/1", 70) + MenuLine('0', "Second", "/2", 70);
    ScriptedServer trickle({ReceiveUntil("\n"), SendPiece(first), PauseFor(400),
                            SendPiece(MenuLine('0', "Third", "/3", 70)), PauseFor(400),
                            SendPiece(MenuLine('0', "Last", "/4", 70) + ".\r\n")});
    CGopherDirItem item("Trickle", trickle.port(), "127.0.0.1", "/t");
    frame->RunOperation([&] { frame->State().NavigateTo(item, true, -1); });
    ASSERT_TRUE(PumpUntil([this] { return frame->State().Previewing(); }));
    // Drawn while the rest is still to come, and the reader can move in it.
    EXPECT_EQ(frame->LineText(0).toStdString(), " First");
    EXPECT_EQ(frame->LineText(1).toStdString(), " Second");
    EXPECT_EQ(WindowTitle(), kGettingItemTitle);
    EXPECT_GE(SlotOf("Trickle"), 0);
    QTest::keyClick(frame->ClientArea(), Qt::Key_Down);
    QTest::keyClick(frame->ClientArea(), Qt::Key_Down);
    EXPECT_EQ(frame->State().SelectedLine(), 1);
    frame->ClientArea()->grab().save(
        QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR)).filePath("frame_menu_arriving.png"));
    EXPECT_EQ(frame->State().History().Count(), 1); // not current yet
    Settle();
    EXPECT_FALSE(frame->State().Previewing());
    EXPECT_EQ(WindowTitle(), "Trickle");
    ASSERT_EQ(frame->LineCount(), 5);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Previous Menu ( A )");
    EXPECT_EQ(frame->LineText(4).toStdString(), " Last");
    // The reader's place stays on the line chosen while it arrived.
    EXPECT_EQ(frame->State().SelectedLine(), 2);
}

TEST_F(FrameTransfers, AnArrivingMenuIsDrawnWithoutWaitingForATick) {
    ShowBuiltMenu("A", 3);
    // No tick comes: the first lines are drawn from the transfer's own wait.
    frame->findChild<QTimer*>(QStringLiteral("timer1"))->stop();
    ScriptedServer held(
        {ReceiveUntil("\n"), SendPiece(MenuLine('0', "Only", "/1", 70)), HoldOpen()});
    CGopherDirItem item("Held", held.port(), "127.0.0.1", "/h");
    frame->RunOperation([&] { frame->State().NavigateTo(item, true, -1); });
    ASSERT_TRUE(PumpUntil([this] { return frame->State().Previewing(); }));
    EXPECT_TRUE(PumpUntil([this] { return !frame->State().PreviewUndrawn(); }, 1000));
    SetSlotState(SlotOf("Held"), Aborted);
    Settle(3000);
}

TEST_F(FrameTransfers, AnAbortedArrivingMenuLeavesTheEarlierOneShown) {
    CGopherMenu* a = ShowBuiltMenu("A", 3);
    ScriptedServer held(
        {ReceiveUntil("\n"), SendPiece(MenuLine('0', "Only", "/1", 70)), HoldOpen()});
    CGopherDirItem item("Held", held.port(), "127.0.0.1", "/h");
    bool opened = true;
    frame->RunOperation([&] { opened = frame->State().NavigateTo(item, true, -1); });
    ASSERT_TRUE(PumpUntil([this] { return frame->State().Previewing(); }));
    EXPECT_EQ(frame->LineText(0).toStdString(), " Only");
    SetSlotState(SlotOf("Held"), Aborted);
    Settle(3000);
    EXPECT_FALSE(opened);
    EXPECT_EQ(frame->State().Shown(), a);
    EXPECT_EQ(WindowTitle(), "A");
    EXPECT_EQ(frame->LineText(0).toStdString(), " A line 0");
}

// The window with a document size limit of 256K in CORVANE.INI and its
// temporary documents in the test's directory.
class FrameSizeLimit : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        SetIni("Network", "MaxDocumentSize", "256K");
        SetIni("files", "TmpDir", home.File("tmp"));
        Start();
    }
};

// A server that never stops sending is stopped at the limit, whether the
// document goes to a file the user chose (Copy Mode) or to a viewer's
// temporary file: the user is told, the chosen file keeps its old bytes,
// no temporary file stays and no viewer gets a cut document.
TEST_F(FrameSizeLimit, AnEndlessDocumentStopsAtTheLimitAndNothingIsKept) {
    const std::string target = home.File("kept.bin");
    for (bool copyMode : {true, false}) {
        SCOPED_TRACE(copyMode);
        desktop.boxes.clear();
        home.Write("kept.bin", "older bytes");
        if (copyMode)
            desktop.fileAnswers = {target};
        if (copyMode != (frame->State().Settings().CopyMode != 0))
            Command(CommandId::CopyMode);
        ScriptedServer endless({ReceiveUntil(), SendForever(std::string(4096, 'x'))});
        CGopherDocItem document(copyMode ? '9' : '0', "Endless", endless.port(), "127.0.0.1",
                                "/endless.txt");
        bool opened = true;
        frame->RunOperation([&] { opened = frame->State().NavigateTo(document, true, -1); });
        Settle(20000);
        EXPECT_FALSE(opened);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, "The document is larger than the limit of 256K");
        EXPECT_EQ(home.Read("kept.bin"), "older bytes");
        EXPECT_EQ(DirectoryEntries(home.File("tmp")), std::vector<std::string>{});
        EXPECT_TRUE(desktop.documents.empty());
        EXPECT_EQ(WindowTitle(), "Book Marks [Untitled]");
    }
}

} // namespace
} // namespace corvane::test
