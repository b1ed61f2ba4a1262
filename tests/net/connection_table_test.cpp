#include "config/gopher_setup.h"
#include "net/connection_table.h"
#include "net/host_lookup.h"
#include "net/resolver.h"
#include "net_fixture.h"
#include "support/free_port.h"
#include "support/result_printers.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// One read call to make and what it must give. A case holds several, run in order on one
// connection, so each starts where the one before stopped.
struct Read {
    enum Kind { Line, Field, Bytes, Until } kind;
    int size;
    // For the string reads this is not the length of the text. A line with its line feed counts as
    // it stands, so "ab\n" gives 3. A line cut by the end of data or by the size counts the
    // terminator as well, so "ab" also gives 3. Field and Until drop their stop character but
    // count it. Zero means the data has ended.
    int result;
    std::string stored; // bytes before the terminator (or all, for Bytes)
};

struct ReadCase {
    const char* name;
    std::string reply;
    size_t pieceSize; // the server sends in pieces of this size, 0: at once
    std::vector<Read> reads;
};

// Lets the test framework print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadTest : public NetTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, GivesTheDocumentedResults) {
    const ReadCase& c = GetParam();
    ScriptedServer server(Reply(c.reply, c.pieceSize, c.pieceSize ? 20 : 0));
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(SendString(slot, "request\r\n"), SendResult::Sent);
    for (size_t i = 0; i < c.reads.size(); ++i) {
        const Read& r = c.reads[i];
        char buffer[64];
        std::memset(buffer, 'X', sizeof buffer);
        int result = 0;
        switch (r.kind) {
        case Read::Line:
            result = ReadLine(slot, buffer, r.size);
            break;
        case Read::Field:
            result = ReadField(slot, buffer, r.size);
            break;
        case Read::Bytes:
            result = ReadBytes(slot, buffer, r.size);
            break;
        case Read::Until:
            result = ReadUntil(slot, buffer, r.size, ';');
            break;
        }
        SCOPED_TRACE("read " + std::to_string(i));
        EXPECT_EQ(result, r.result);
        if (r.kind == Read::Bytes) {
            EXPECT_EQ(std::string(buffer, result > 0 ? result : 0), r.stored);
        } else if (result > 0) {
            EXPECT_EQ(std::string(buffer), r.stored);
        }
    }
    CloseConnection(slot);
    EXPECT_EQ(server.Received(), "request\r\n");
}

// The size includes room for the terminator. In UntilStopCharacter the first read takes "ab" and
// swallows the semicolon. The second has size 3, so it stores "cd" and returns 3 without having
// met a semicolon, and the third goes on with "ef". "gh" is ended by the close and still gives 3,
// then comes 0. ReadsShareTheBuffer mixes all kinds of bounds in pieces of four bytes, so a read
// that kept surplus bytes for itself would lose them for the next one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(
        ReadCase{
            "LineWithLineFeed", "ab\n", 0, {{Read::Line, 64, 3, "ab\n"}, {Read::Line, 64, 0, ""}}},
        ReadCase{"LineCutByEnd", "ab", 0, {{Read::Line, 64, 3, "ab"}, {Read::Line, 64, 0, ""}}},
        ReadCase{"NothingAtAll", "", 0, {{Read::Line, 64, 0, ""}, {Read::Bytes, 10, 0, ""}}},
        ReadCase{"LineCutBySize",
                 "abcdef\n",
                 0,
                 {{Read::Line, 4, 4, "abc"}, {Read::Line, 4, 4, "def"}, {Read::Line, 4, 1, "\n"}}},
        ReadCase{"LineAcrossPieces",
                 "abcdefgh\nxy\n",
                 3,
                 {{Read::Line, 64, 9, "abcdefgh\n"}, {Read::Line, 64, 3, "xy\n"}}},
        ReadCase{"FieldStopsOnlyAtTab",
                 "abc\tone\ntwo\trest",
                 0,
                 {{Read::Field, 64, 4, "abc"},
                  {Read::Field, 64, 8, "one\ntwo"},
                  {Read::Field, 64, 5, "rest"},
                  {Read::Field, 64, 0, ""}}},
        ReadCase{"FieldCutBySize",
                 "abcdef\t",
                 0,
                 {{Read::Field, 4, 4, "abc"}, {Read::Field, 4, 4, "def"}}},
        ReadCase{"BytesShortAtEnd", "z", 0, {{Read::Bytes, 10, 1, "z"}, {Read::Bytes, 10, 0, ""}}},
        ReadCase{"ReadsShareTheBuffer",
                 "line\nfield\tBYTESmore",
                 4,
                 {{Read::Line, 64, 5, "line\n"},
                  {Read::Field, 64, 6, "field"},
                  {Read::Bytes, 5, 5, "BYTES"},
                  {Read::Line, 64, 5, "more"}}},
        ReadCase{"UntilStopCharacter",
                 "ab;cdef;gh",
                 0,
                 {{Read::Until, 64, 3, "ab"},
                  {Read::Until, 3, 3, "cd"},
                  {Read::Until, 64, 3, "ef"},
                  {Read::Until, 64, 3, "gh"},
                  {Read::Until, 64, 0, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTest, ReceivingCountGrowsWithEachPiece) {
    // 3001 bytes in pieces of 500 make seven sends, the last holding only the line feed.
    ScriptedServer server(Reply(std::string(3000, 'a') + "\n", 500, 30));
    SlotRecorder recorder;
    SetSlotObserver(&recorder);
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    SendString(slot, "\r\n");
    char buffer[4096];
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), 3001);
    // TCP may join pieces that arrive close together, so the number of reports is only given a
    // lower bound, not the seven that were sent.
    ASSERT_GE(recorder.counts.size(), 3u);
    for (size_t i = 1; i < recorder.counts.size(); ++i)
        EXPECT_GT(recorder.counts[i], recorder.counts[i - 1]);
    EXPECT_EQ(recorder.counts.back(), 3001u);
    EXPECT_EQ(GetSlotInfo(slot).receivedCount, 3001u);
    // A complete line does not change the state. The slot stays Receiving until it is closed, and
    // closing also clears the host.
    EXPECT_EQ(GetSlotInfo(slot).state, Receiving);
    EXPECT_EQ(GetSlotInfo(slot).displayName, "test item");
    EXPECT_EQ(GetSlotInfo(slot).host, "127.0.0.1");
    EXPECT_EQ(GetSlotInfo(slot).port, std::to_string(server.port()));
    CloseConnection(slot);
    EXPECT_EQ(GetSlotInfo(slot).state, Idle);
    EXPECT_EQ(GetSlotInfo(slot).host, "");
}

TEST_F(NetTest, OpenShowsResolvingThenConnecting) {
    ScriptedServer server(ServerScript{HoldOpen()});
    SlotRecorder recorder;
    SetSlotObserver(&recorder);
    int slot = Open(server.port());
    ASSERT_EQ(slot, 0);
    // Opening first reports the slot as Idle to Idle, before the lookup begins, so a recorder's
    // entry 0 is this report and the first real change is entry 1. A successful open leaves the
    // slot in Connecting.
    std::vector<SlotChange> expected{
        {0, Idle, Idle}, {0, Idle, Resolving}, {0, Resolving, Connecting}};
    EXPECT_EQ(recorder.changes, expected);
}

TEST_F(NetTest, FourthOpenFindsAllSlotsBusyAndChangesNoStatus) {
    ScriptedServer server(ServerScript{HoldOpen()});
    int slots[3];
    for (int& s : slots)
        s = Open(server.port());
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(slots[2], 2);
    SlotRecorder recorder;
    SetSlotObserver(&recorder);
    EXPECT_EQ(Open(server.port()), ToInt(OpenFailure::AllSlotsBusy));
    EXPECT_TRUE(recorder.changes.empty());
    // A closed slot is taken again first.
    CloseConnection(1);
    EXPECT_EQ(Open(server.port()), 1);
}

TEST_F(NetTest, FailedOpensGiveTheirFailuresAndFreeTheSlot) {
    // Refused: nothing listens.
    EXPECT_EQ(Open(UnusedLoopbackPort(SOCK_STREAM)), ToInt(OpenFailure::ConnectFailed));
    EXPECT_EQ(GetSlotState(0), Idle);
    // Unknown host: no service knows it.
    SetStackLookupForTesting([](const std::string&) { return HostAddresses(); });
    EXPECT_EQ(OpenConnection("no.such.host", "x", 70, 1), ToInt(OpenFailure::UnknownHost));
    SetStackLookupForTesting({});
    EXPECT_EQ(GetSlotState(0), Idle);
    EXPECT_EQ(GetSlotInfo(0).host, "");
}

TEST_F(NetTest, ConnectFailureTexts) {
    const std::string first = "Cannot establish a network connection\n";
    struct {
        OpenFailure failure;
        uint16_t port;
        std::string text;
    } cases[] = {
        {OpenFailure::AllSlotsBusy, 70, first + "(Max number of connections in use)"},
        {OpenFailure::NonblockingRefused, 70, first + "(could not set socket to nonblocking mode)"},
        {OpenFailure::ConnectFailed, 7070,
         first + "(could not connect to remote computer 'h.example' at port 7070)"},
        {OpenFailure::ConnectFailed, 0,
         first + "(could not connect to remote computer 'h.example')"},
        {OpenFailure::NoSocket, 70, first + "(because socket failed)"},
        {OpenFailure::UnknownHost, 70,
         first + "(could not identify the remote host computer 'h.example')"},
        // Never shown (an abort is the user's own doing), but still a sentence.
        {OpenFailure::Aborted, 70, "Cannot establish a network connection"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectFailureText(c.failure, "h.example", c.port), c.text) << ToInt(c.failure);
}

TEST_F(NetTest, SlotStateRules) {
    SlotRecorder recorder;
    SetSlotObserver(&recorder);
    // Receiving may follow Receiving because each report carries a new count. Other repeated
    // states are dropped, as the second Waiting shows.
    SetSlotState(1, Receiving, 10);
    SetSlotState(1, Receiving, 20); // taken again with its count
    SetSlotState(1, Waiting);
    SetSlotState(1, Waiting); // same state: nothing
    SetSlotState(1, Ended);
    SetSlotState(1, Receiving, 30); // Ended holds
    SetSlotState(1, Aborted);
    // Once Ended, a slot refuses both Receiving and Aborted, and only Idle moves it on. The
    // refused call does not touch the count either, which is why it is still 20 and not 30.
    EXPECT_EQ(GetSlotState(1), Ended);
    EXPECT_EQ(GetSlotInfo(1).receivedCount, 20u);
    SetSlotState(1, Idle);
    // A slot number outside the table is ignored when set and reads as Idle, so callers get no
    // error for it.
    SetSlotState(5, Receiving, 1); // outside the table
    EXPECT_EQ(GetSlotState(5), Idle);
    std::vector<SlotChange> expected{{1, Idle, Receiving},
                                     {1, Receiving, Receiving},
                                     {1, Receiving, Waiting},
                                     {1, Waiting, Ended},
                                     {1, Ended, Idle}};
    // Nine calls leave five records. The repeated Waiting, the two calls after Ended and the one
    // for slot 5 are not reported.
    EXPECT_EQ(recorder.changes, expected);

    // During closing down a request for Resolving is stored as Aborted, so an open that has just
    // begun sees itself stopped. The flag is global and applies to every slot.
    ClosingDown = true;
    SetSlotState(2, Resolving);
    EXPECT_EQ(GetSlotState(2), Aborted);
    SetSlotState(2, Idle);
}

TEST_F(NetTest, OpenWhileClosingDownReportsAbortedAndFailsAsAborted) {
    SlotRecorder recorder;
    SetSlotObserver(&recorder);
    ClosingDown = true;
    EXPECT_EQ(Open(UnusedLoopbackPort(SOCK_STREAM)), ToInt(OpenFailure::Aborted));
    ASSERT_GE(recorder.changes.size(), 2u);
    EXPECT_EQ(recorder.changes[1], (SlotChange{0, Idle, Aborted}));
    EXPECT_EQ(GetSlotState(0), Idle);
}

TEST_F(NetTest, AbortWhileConnectingFailsAsAborted) {
    StalledListener listener;
    int passes = 0;
    desktop.onWaitPass = [&] {
        EXPECT_EQ(GetSlotState(0), Connecting);
        if (++passes == 2)
            SetSlotState(0, Aborted);
        return true;
    };
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Open(listener.port()), ToInt(OpenFailure::Aborted));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(GetSlotState(0), Idle);
}

TEST_F(NetTest, SlotIsTakenWhileItsConnectWaits) {
    StalledListener listener;
    ScriptedServer other(ServerScript{HoldOpen()});
    int nested = -1;
    desktop.onWaitPass = [&] {
        if (nested < 0) {
            nested = Open(other.port());
            SetSlotState(0, Aborted);
        }
        return true;
    };
    EXPECT_EQ(Open(listener.port()), ToInt(OpenFailure::Aborted));
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(GetSlotState(1), Connecting);
}

// Hosts named in a hosts file, found through the own resolver without a
// name server.
class Ipv6ConnectTest : public NetTest {
protected:
    // The hosts file gives dual.test both addresses and v6only.test just ::1. Its path and the
    // resolver's path must be set before the reload, which is what makes the resolver take them
    // up.
    Ipv6ConnectTest() {
        home.Write("RESOLV.CF", "domain test\n");
        home.Write("hosts", "::1 v6only.test dual.test\n127.0.0.1 dual.test\n");
        setenv("CORVANE_HOSTS_FILE", home.File("hosts").c_str(), 1);
        SetResolverPath(home.File("RESOLV.CF"));
        ReloadResolverConfig();
    }
    // The body runs before the temporary home is removed, so the variable does not go on naming a
    // file that is gone.
    ~Ipv6ConnectTest() override { unsetenv("CORVANE_HOSTS_FILE"); }
    // Opens `host` at `port`, says hello and reads the answer line.
    std::string Exchange(const std::string& host, uint16_t port) {
        // Failures come back as text too, so one string comparison shows which step went wrong,
        // for example "open failed: -4".
        const int slot = OpenConnection(host, "v6 item", port, NetUseDns);
        if (slot < 0)
            return "open failed: " + std::to_string(slot);
        SendString(slot, "hello\r\n");
        char line[64] = {};
        const int r = ReadLine(slot, line, sizeof line);
        CloseConnection(slot);
        return r > 0 ? std::string(line) : "read failed";
    }
    TempHome home;
};

TEST_F(Ipv6ConnectTest, OpensByAddressAndByNameOverEitherFamily) {
    struct {
        Loopback server;
        std::string host;
    } cases[] = {
        {Loopback::Ipv6, "::1"},         {Loopback::Ipv6, "[::1]"},
        {Loopback::Ipv6, "v6only.test"}, {Loopback::Both, "dual.test"},
        {Loopback::Ipv4, "dual.test"},   {Loopback::Ipv6, "dual.test"},
        {Loopback::Both, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        ScriptedServer server(Reply("hi\r\n"), c.server);
        EXPECT_EQ(Exchange(c.host, server.port()), "hi\r\n") << c.host;
        EXPECT_EQ(server.Connections(), 1) << c.host;
    }
    ScriptedServer v4only(Reply("hi\r\n"), Loopback::Ipv4);
    // Nothing on ::1 at this port: the design's failure and text.
    EXPECT_EQ(Exchange("v6only.test", v4only.port()),
              "open failed: " + std::to_string(ToInt(OpenFailure::ConnectFailed)));
    EXPECT_EQ(ConnectFailureText(OpenFailure::ConnectFailed, "v6only.test", 70),
              "Cannot establish a network connection\n"
              "(could not connect to remote computer 'v6only.test' at port 70)");
}

TEST_F(Ipv6ConnectTest, ADeadFirstAddressFallsThroughAfterTheDelay) {
    ScriptedServer v4(Reply("hi\r\n"), Loopback::Ipv4);
    // A name is tried with one port for all its addresses, so the stalled IPv6 listener must take
    // the same port number as the working IPv4 server.
    StalledListener deadV6(Loopback::Ipv6, v4.port());
    std::vector<SlotState> duringWaits;
    desktop.waitPassMilliseconds = 20;
    desktop.onWaitPass = [&] {
        duringWaits.push_back(GetSlotState(0));
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    const int slot = OpenConnection("dual.test", "x", v4.port(), NetUseDns);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(slot, 0);
    // The IPv6 connect hangs; IPv4 starts after the delay, not after the
    // system's connect time-out of minutes, and the slot shows Connecting
    // all along.
    EXPECT_GE(took, std::chrono::milliseconds(kNextAddressDelayMilliseconds));
    EXPECT_LT(took, 10s);
    ASSERT_FALSE(duringWaits.empty());
    // Comparing with an equally long list of Connecting checks every pass, and a failure prints
    // the states that differed.
    EXPECT_EQ(duringWaits, std::vector<SlotState>(duringWaits.size(), Connecting));
    CloseConnection(slot);
    ASSERT_TRUE(v4.WaitForFinished(1));
    EXPECT_EQ(v4.Connections(), 1);
}

TEST_F(Ipv6ConnectTest, AbortStopsEveryAttempt) {
    StalledListener dead(Loopback::Both);
    int passes = 0;
    desktop.waitPassMilliseconds = 20;
    desktop.onWaitPass = [&] {
        EXPECT_EQ(GetSlotState(0), Connecting);
        // Past the delay, so both attempts run when Abort comes.
        if (++passes == 20)
            SetSlotState(0, Aborted);
        return true;
    };
    EXPECT_EQ(OpenConnection("dual.test", "x", dead.port(), NetUseDns),
              ToInt(OpenFailure::Aborted));
    EXPECT_EQ(passes, 20);
    EXPECT_EQ(GetSlotState(0), Idle);
}

TEST_F(NetTest, StopDuringReadsGivesTheStopResults) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece("partial"), HoldOpen()});
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    SendString(slot, "\r\n");
    int passes = 0;
    desktop.onWaitPass = [&] {
        if (++passes == 3)
            SetSlotState(slot, Aborted);
        return true;
    };
    char buffer[64];
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), ToInt(ReadResult::Stopped));
    EXPECT_TRUE(IsAborted(slot));
    EXPECT_EQ(ReadField(slot, buffer, sizeof buffer), ToInt(ReadResult::Error));
    EXPECT_EQ(ReadBytes(slot, buffer, 4), ToInt(ReadResult::Error));
    EXPECT_EQ(ReadUntil(slot, buffer, sizeof buffer, ';'), ToInt(ReadResult::Error));
}

TEST_F(NetTest, WindowGoneStopsTheWait) {
    ScriptedServer server(ServerScript{HoldOpen()});
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    desktop.onWaitPass = [] { return false; };
    char buffer[16];
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), ToInt(ReadResult::Stopped));
    EXPECT_FALSE(IsAborted(slot));
}

TEST_F(NetTest, WithoutDesktopEveryWaitGivesUp) {
    ScriptedServer server(ServerScript{HoldOpen()});
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    SetDesktop(nullptr);
    char buffer[16];
    EXPECT_FALSE(WaitForNetwork(slot));
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), ToInt(ReadResult::Stopped));
    SetDesktop(&desktop);
}

TEST_F(NetTest, EndlessDataWithoutLineFeedStaysBoundedAndCanBeEnded) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendForever(std::string(4096, 'x'))});
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    SendString(slot, "\r\n");
    // The data never blocks; the window still gets its events and End is
    // honoured there.
    int dispatches = 0;
    desktop.onWaitPass = [&] {
        if (++dispatches == 3)
            SetSlotState(slot, Ended);
        return true;
    };
    char buffer[100];
    int pieces = 0;
    int r;
    auto start = std::chrono::steady_clock::now();
    while ((r = ReadLine(slot, buffer, sizeof buffer)) > 0) {
        ASSERT_EQ(r, 100);
        ASSERT_EQ(std::strlen(buffer), 99u);
        ++pieces;
    }
    EXPECT_EQ(r, ToInt(ReadResult::Stopped));
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(GetSlotState(slot), Ended);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// Counts the passes over pending events apart from the waits.
class DispatchCountingDesktop : public ScriptedDesktop {
public:
    // The base version is not called, so only the passes over pending events are counted here and
    // onWaitPass plays no part in them.
    void DispatchPendingEvents() override {
        ++dispatches;
        if (onDispatch)
            onDispatch();
    }
    int dispatches = 0;
    std::function<void()> onDispatch;
};

TEST_F(NetTest, DataThatNeverBlocksStillDispatchesEventsAndHonoursEnd) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendForever(std::string(65536, 'x'))});
    DispatchCountingDesktop counting;
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    SendString(slot, "\r\n");
    counting.onDispatch = [&] { SetSlotState(slot, Ended); };
    char block[1400];
    int r;
    auto start = std::chrono::steady_clock::now();
    // Reading slower than the server sends keeps the socket full, so the
    // reads never have to wait, however busy the machine is.
    while ((r = ReadBytes(slot, block, sizeof block)) > 0 &&
           std::chrono::steady_clock::now() - start < 5s) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(r, ToInt(ReadResult::Error));
    EXPECT_GE(counting.dispatches, 1);
    EXPECT_EQ(GetSlotState(slot), Ended);
    EXPECT_GT(GetSlotInfo(slot).receivedCount, 0u);
}

TEST_F(NetTest, ResetAndEarlyCloseAreNoCrash) {
    ScriptedServer reset(ServerScript{ReceiveUntil("\n"), ResetConnection()});
    int slot = Open(reset.port());
    ASSERT_GE(slot, 0);
    SendString(slot, "\r\n");
    char buffer[64];
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), ToInt(ReadResult::Error));
    // Writing to a peer that has gone fails instead of killing the program.
    std::string big(1 << 16, 'q');
    EXPECT_LT(SendBytes(slot, big.data(), big.size()), big.size());
    EXPECT_EQ(SendString(slot, "more"), SendResult::Failed);
    CloseConnection(slot);

    ScriptedServer early(ServerScript{});
    slot = Open(early.port());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(ReadBytes(slot, buffer, 10), ToInt(ReadResult::EndOfData));
    EXPECT_EQ(ReadLine(slot, buffer, sizeof buffer), ToInt(ReadResult::EndOfData));
}

TEST_F(NetTest, SendReachesThePeer) {
    ScriptedServer server(ServerScript{ReceiveUntil("END")});
    int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    std::string big(300000, 'b');
    EXPECT_EQ(SendBytes(slot, big.data(), big.size()), big.size());
    EXPECT_EQ(SendString(slot, "END"), SendResult::Sent);
    CloseConnection(slot);
    ASSERT_TRUE(server.WaitForFinished(1));
    EXPECT_EQ(server.Received(), big + "END");
}

} // namespace
} // namespace corvane::test
