#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "net_fixture.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// An item whose ASK answers are a fixed text.
class AskingItem : public CGopherDocItem {
public:
    using CGopherDocItem::CGopherDocItem;
    bool SendAskData(CGopherSetup&, int slot) override {
        ++asked;
        return answer && SendString(slot, "\t1\r\nanswer\r\n") == 0;
    }
    int asked = 0;
    bool answer = true;
};

class TransferTest : public NetTest {
protected:
    // Fetches selector "sel" from `server` into the output file.
    bool Fetch(const ScriptedServer& server, int transferType, const std::string& plus = "") {
        CGopherDocItem item('0', "Doc", server.port(), "127.0.0.1", "sel");
        return item.FetchToFile(plus, transferType, settings, output);
    }
    TempHome home;
    CGopherSetup settings;
    std::string output = home.File("out.txt");
};

struct TextCase {
    const char* name;
    std::string sent;
    int transferType;
    std::string plus;
    std::string stored;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextTransferTest : public TransferTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTransferTest, StoresTheExpectedBytes) {
    const TextCase& c = GetParam();
    ScriptedServer server(Reply(c.sent, 13, 2));
    EXPECT_TRUE(Fetch(server, c.transferType, c.plus));
    EXPECT_EQ(Contents(output), c.stored);
    EXPECT_TRUE(desktop.boxes.empty());
    ASSERT_TRUE(server.WaitForFinished(1));
    EXPECT_EQ(server.Received(), "sel" + c.plus + "\r\n");
}

const std::string kStuffed = "one\r\n..\r\n..two\r\n\r\nthree\r\n.\r\nafter\r\n";
const std::string kLong(1000, 'L');

INSTANTIATE_TEST_SUITE_P(
    Cases, TextTransferTest,
    ::testing::Values(
        TextCase{"AsciiUnixDotTerminated", kStuffed, TransferAsciiUnix, "",
                 "one\n.\n..two\n\nthree\n"},
        TextCase{"AsciiDotTerminated", kStuffed, TransferAscii, "",
                 "one\r\n.\r\n..two\r\n\r\nthree\r\n"},
        TextCase{"BinaryKeepsEverything", kStuffed, TransferBinary, "", kStuffed},
        TextCase{"LfOnlyLinesAndEndWithoutDot", "a\nb", TransferAscii, "", "a\r\nb\r\n"},
        TextCase{"CrCutsTheLine", "keep\rlost\nnext\n", TransferAsciiUnix, "", "keep\nnext\n"},
        TextCase{"LongLineInPieces", kLong + "\n", TransferAsciiUnix, "",
                 std::string(511, 'L') + "\n" + std::string(489, 'L') + "\n"},
        TextCase{"PlusToCloseKeepsDotLines", "+-2\r\nx\r\n.\r\n..\r\ny\r\n", TransferAscii,
                 "\t+text/plain", "x\r\n.\r\n..\r\ny\r\n"},
        TextCase{"PlusDotTerminated", "+-1\r\nx\r\n..\r\n.\r\ny\r\n", TransferAsciiUnix,
                 "\t+text/plain", "x\n.\n"},
        TextCase{"PlusCountInTextReadsToClose", "+3\r\nabc\r\nmore\r\n", TransferAsciiUnix,
                 "\t+text/plain", "abc\nmore\n"},
        TextCase{"PlusCountIsExactInBinary", "+1234\r\n" + std::string(2000, 'B'), TransferBinary,
                 "\t+application/octet-stream", std::string(1234, 'B')},
        TextCase{"PlusCountLargerThanData", "+5000\r\n" + std::string(3000, 'B'), TransferBinary,
                 "\t+application/octet-stream", std::string(3000, 'B')},
        TextCase{"PlusCountBeyond32Bits", "+99999999999\r\nabc", TransferBinary, "\t+x", "abc"},
        TextCase{"PlusNegativeCountReadsToClose", "+ -10\r\nx\r\n.\r\ny\r\n", TransferAsciiUnix,
                 "\t+x", "x\n.\ny\n"},
        TextCase{"PlusZeroReadsNothing", "+0\r\nabc", TransferBinary, "\t+x", ""},
        TextCase{"NoPlusLineReadsToClose", "hello\r\nworld\r\n.\r\n", TransferAsciiUnix, "\t+x",
                 "world\n.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, ReplyHeaderErrors) {
    struct {
        std::string sent;
        std::string box;
    } cases[] = {
        {"--1\r\nline one\r\nline two\r\n.\r\nafter\r\n",
         "(Error 1)  Item is not available.\nline one\nline two\n"},
        {"--2\r\n", "(Error 2)  Try again alter.\n"},
        {"--3\r\ngopher://elsewhere/\r\n",
         "(Error 3)  Item has moved to:- \ngopher://elsewhere/\n"},
        {"--7\r\n", "(Unknown Error 7)\n"},
        {"-\r\n", "(Unknown Error )\n"},
    };
    for (const auto& c : cases) {
        desktop.boxes.clear();
        ScriptedServer server(Reply(c.sent));
        EXPECT_FALSE(Fetch(server, TransferBinary, "\t+text/plain"));
        EXPECT_FALSE(Exists(output)) << c.sent;
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, c.box);
        EXPECT_EQ(desktop.boxes[0].caption, "I'm Sorry but");
        EXPECT_EQ(GetSlotState(0), Idle);
    }
    // No reply line at all: no box, no file.
    ScriptedServer silent(Reply(""));
    desktop.boxes.clear();
    EXPECT_FALSE(Fetch(silent, TransferAscii, "\t+text/plain"));
    EXPECT_FALSE(Exists(output));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TransferTest, EndlessErrorReplyIsBoundedAndCanBeAborted) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece("--1\r\n"),
                                       SendForever(std::string(300, 'e') + "\r\n")});
    int dispatches = 0;
    desktop.onWaitPass = [&] {
        if (++dispatches == 5)
            SetSlotState(0, Aborted);
        return true;
    };
    EXPECT_FALSE(Fetch(server, TransferBinary, "\t+text/plain"));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_LE(desktop.boxes[0].text.size(), 4096u);
    EXPECT_EQ(desktop.boxes[0].text.rfind("(Error 1)  Item is not available.\n", 0), 0u);
    EXPECT_FALSE(Exists(output));
}

TEST_F(TransferTest, EndKeepsAndAbortDeletesThePartialFile) {
    for (SlotState stop : {Ended, Aborted}) {
        ScriptedServer server(
            ServerScript{ReceiveUntil("\n"), SendPiece(std::string(5000, 'p')), HoldOpen()});
        SlotRecorder recorder;
        SetSlotObserver(&recorder);
        desktop.onWaitPass = [&] {
            if (!recorder.counts.empty() && recorder.counts.back() >= 5000)
                SetSlotState(0, stop);
            return true;
        };
        unlink(output.c_str());
        bool kept = Fetch(server, TransferBinary);
        EXPECT_EQ(kept, stop == Ended);
        EXPECT_EQ(Exists(output), stop == Ended);
        if (stop == Ended) {
            // Whole blocks that were stored; the block under way when End
            // came is not.
            std::string kept = Contents(output);
            EXPECT_GE(kept.size(), 4200u);
            EXPECT_EQ(kept, std::string(kept.size(), 'p'));
        }
        EXPECT_EQ(GetSlotState(0), Idle);
        EXPECT_TRUE(desktop.boxes.empty());
        SetSlotObserver(nullptr);
    }
}

TEST_F(TransferTest, FetchInsideAWaitRunsToItsEndFirst) {
    ScriptedServer outer(ServerScript{ReceiveUntil("\n"), PauseFor(300), SendPiece("outer")});
    ScriptedServer inner(Reply("inner"));
    std::vector<std::string> order;
    const std::string innerFile = home.File("inner");
    bool started = false;
    desktop.onWaitPass = [&] {
        // The inner fetch waits through this same desktop.
        if (!started && GetSlotState(0) == Waiting) {
            started = true;
            CGopherDocItem item('9', "Inner", inner.port(), "127.0.0.1", "in");
            EXPECT_TRUE(item.FetchToFile("", TransferBinary, settings, innerFile));
            EXPECT_EQ(GetSlotState(1), Idle);
            EXPECT_EQ(GetSlotState(0), Waiting);
            order.push_back("inner done");
        }
        return true;
    };
    EXPECT_TRUE(Fetch(outer, TransferBinary));
    order.push_back("outer done");
    EXPECT_EQ(order, (std::vector<std::string>{"inner done", "outer done"}));
    EXPECT_EQ(Contents(innerFile), "inner");
    EXPECT_EQ(Contents(output), "outer");
}

TEST_F(TransferTest, NetworkErrorKeepsWhatArrived) {
    ScriptedServer server(
        ServerScript{ReceiveUntil("\n"), SendPiece("abc\r\n"), PauseFor(50), ResetConnection()});
    EXPECT_TRUE(Fetch(server, TransferAsciiUnix));
    EXPECT_EQ(Contents(output), "abc\n");
}

TEST_F(TransferTest, FileIsCreatedForTheUserOnlyAndTruncated) {
    {
        std::ofstream old(output);
        old << std::string(100, 'o');
    }
    chmod(output.c_str(), 0600);
    ScriptedServer server(Reply("new"));
    EXPECT_TRUE(Fetch(server, TransferBinary));
    EXPECT_EQ(Contents(output), "new");
    unlink(output.c_str());
    ScriptedServer again(Reply("fresh"));
    EXPECT_TRUE(Fetch(again, TransferBinary));
    struct stat st {};
    ASSERT_EQ(stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TransferTest, FailuresBeforeTheTransfer) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), HoldOpen()});
    EXPECT_FALSE(Fetch(server, 4));
    output = home.File("no-such-dir/out");
    EXPECT_FALSE(Fetch(server, TransferBinary));
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, "Invalid Transfer type");
    EXPECT_EQ(desktop.boxes[1].text, "Cannot open tmp file, check tmp directory setting");
    EXPECT_EQ(desktop.boxes[1].caption, "I'm Sorry but");
    EXPECT_EQ(GetSlotState(0), Idle);

    // Nothing listens: the connection layer's text.
    desktop.boxes.clear();
    CGopherDocItem item('0', "Doc", 1, "127.0.0.1", "sel");
    EXPECT_FALSE(item.FetchToFile("", TransferBinary, settings, home.File("x")));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Cannot establish a network connection\n(could not connect "
                                     "to remote computer '127.0.0.1' at port 1)");
    EXPECT_FALSE(Exists(home.File("x")));

    // Closing down: -7, nothing shown.
    desktop.boxes.clear();
    ClosingDown = true;
    EXPECT_FALSE(item.FetchToFile("", TransferBinary, settings, home.File("x")));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TransferTest, AskAnswersReplaceTheLineEnd) {
    ScriptedServer server(Reply("+-2\r\ndone\r\n"));
    AskingItem item('0', "Ask", server.port(), "127.0.0.1", "form");
    item.flags |= HasAsk | AttributesFetched;
    EXPECT_TRUE(item.FetchToFile("\t+text/plain", TransferAsciiUnix, settings, output));
    EXPECT_EQ(item.asked, 1);
    EXPECT_EQ(Contents(output), "done\n");
    ASSERT_TRUE(server.WaitForFinished(1));
    EXPECT_EQ(server.Received(), "form\t+text/plain\t1\r\nanswer\r\n");

    // Without fetched attributes the form is not sent.
    ScriptedServer plain(Reply("text\r\n"));
    AskingItem unfetched('0', "Ask", plain.port(), "127.0.0.1", "form");
    unfetched.flags |= HasAsk;
    EXPECT_TRUE(unfetched.FetchToFile("", TransferAsciiUnix, settings, output));
    EXPECT_EQ(unfetched.asked, 0);

    // A form that cannot be sent ends the fetch.
    ScriptedServer failing(ServerScript{HoldOpen()});
    AskingItem refused('0', "Ask", failing.port(), "127.0.0.1", "form");
    refused.flags |= HasAsk | AttributesFetched;
    refused.answer = false;
    unlink(output.c_str());
    EXPECT_FALSE(refused.FetchToFile("", TransferAsciiUnix, settings, output));
    EXPECT_FALSE(Exists(output));
    EXPECT_EQ(GetSlotState(0), Idle);
}

} // namespace
} // namespace corvane::test
