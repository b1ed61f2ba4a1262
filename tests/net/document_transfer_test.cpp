/*
 * Fetches documents over real local connections from scripted servers and checks what is left
 * behind: the stored bytes, the message boxes, the slot states and the request the server saw. A
 * test builds a server from a script, an item aimed at its port runs the fetch, and the call
 * returns only when the fetch is over, so results can be read straight after it. User actions are
 * played by desktop.onWaitPass, which runs while a fetch waits and changes the slot's state from
 * inside; it has to be set before the fetch starts. Boxes pile up in desktop.boxes, so tests with
 * several fetches either clear them or count them together.
 */
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "net_fixture.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::test {
namespace {

// An item whose ASK answers are a fixed text.
class AskingItem : public CGopherDocItem {
public:
    using CGopherDocItem::CGopherDocItem;
    // The text starts with a tab because it continues the selector line already under way, and it
    // brings that line's CR LF itself. With answer false nothing is sent and the result is false,
    // which stands for a form that could not be sent.
    bool SendAskData(CGopherSetup&, int slot) override {
        ++asked;
        return answer && SendString(slot, "\t1\r\nanswer\r\n") == SendResult::Sent;
    }
    // Counts calls even when answer is false, so a test can tell a form that was skipped from one
    // that failed.
    int asked = 0;
    bool answer = true;
};

// The state shared by the transfer tests. The item made by Fetch lives for one call only, so what
// carries over between fetches in a test is the output file, the boxes and the wait hook.
class TransferTest : public NetTest {
protected:
    // Fetches selector "sel" from `server` into `target` (the output file).
    bool Fetch(const ScriptedServer& server, int transferType, const std::string& plus = "",
               const std::optional<FetchTarget>& target = std::nullopt) {
        CGopherDocItem item('0', "Doc", server.port(), "127.0.0.1", "sel");
        // The default target is built from output at the time of the call, so a test may point
        // output elsewhere between two fetches.
        return item.FetchToFile(plus, transferType, settings, target.value_or(FetchTarget(output)));
    }
    // Output files go to a directory of their own, so that every file a
    // transfer leaves is seen.
    TransferTest() { mkdir(files.c_str(), 0700); }
    // Must stay declared before files and output: members are initialised in declaration order,
    // and both paths are built from it.
    TempHome home;
    CGopherSetup settings;
    const std::string files = home.File("files");
    std::string output = files + "/out.txt";
};

// One row of the table below: sent is the whole server reply, plus is the text added to the
// selector in the request, and stored is the exact file content expected.
struct TextCase {
    const char* name;
    std::string sent;
    int transferType;
    std::string plus;
    std::string stored;
};

// GoogleTest calls this to show a parameter in its messages. The name keeps them readable; the
// longest case would otherwise print about 140000 bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextTransferTest : public TransferTest, public ::testing::WithParamInterface<TextCase> {};

// Every case is sent at once and in small pieces, so that line ends, CR LF
// pairs and line starts also fall across receives.
TEST_P(TextTransferTest, StoresTheExpectedBytes) {
    const TextCase& c = GetParam();
    for (size_t piece : {size_t{0}, size_t{7}}) {
        SCOPED_TRACE(piece);
        // Replies over 4096 bytes go out whole in both rounds, since the long line case has 140002
        // bytes and would need 20001 pieces of 7.
        ScriptedServer server(c.sent.size() > 4096 ? Reply(c.sent) : Reply(c.sent, piece, 1));
        EXPECT_TRUE(Fetch(server, c.transferType, c.plus));
        EXPECT_EQ(ReadFile(output), c.stored);
        EXPECT_TRUE(desktop.boxes.empty());
        // Received is compared only once the server has finished with its one connection, so the
        // request is complete by then.
        ASSERT_TRUE(server.WaitForFinished(1));
        EXPECT_EQ(server.Received(), "sel" + c.plus + "\r\n");
    }
}

// Holds the dot lines that are easy to confuse: "..", "..two" and a lone "." with text after it.
// It has no closing dot line of its own; the cases that need one append it.
const std::string kStuffed = "one\r\n..\r\n..two\r\n\r\nthree\r\n.\r\nafter\r\n";
const std::string kHuge(70000, 'L'); // longer than a receive

// For Gopher+ replies the length form decides about dots. After "+-1" a final dot line is dropped
// and a doubled dot loses one, so "x", "..", ".", "y", "." is stored as "x", ".", ".", "y". After
// "+-2" dot lines are all kept. A count cuts only binary data: "+1234" with 2000 bytes stores
// 1234, while "+3" in text mode stores "abc" and "more" alike. A reply that does not start with
// such a line is treated as a plain one, its first line included. The lengths 510 to 1023 put dots
// and line ends near powers of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTransferTest,
    ::testing::Values(
        // A plain server never said it dot-stuffs: its ".." lines are text.
        TextCase{"AsciiUnixDotTerminated", kStuffed + ".\r\n", TransferAsciiUnix, "",
                 "one\n..\n..two\n\nthree\n.\nafter\n"},
        TextCase{"AsciiDotTerminated", kStuffed + ".\r\n", TransferAscii, "",
                 "one\r\n..\r\n..two\r\n\r\nthree\r\n.\r\nafter\r\n"},
        TextCase{"BinaryKeepsEverything", kStuffed + ".\r\n", TransferBinary, "",
                 kStuffed + ".\r\n"},
        TextCase{"DotLineIsTextUnlessLast", "a\n.\nb\n", TransferAsciiUnix, "", "a\n.\nb\n"},
        TextCase{"LastDotLineWithoutLineEnd", "a\r\n.", TransferAsciiUnix, "", "a\n"},
        TextCase{"LfOnlyLinesAndNoFinalLineEnd", "a\nb", TransferAscii, "", "a\r\nb"},
        TextCase{"CrLfToCrLfIsUnchanged", "a\r\nb\r\n", TransferAscii, "", "a\r\nb\r\n"},
        TextCase{"MidLineCrIsKept", "before\rafter\r\nx\r\r\nend\r", TransferAsciiUnix, "",
                 "before\rafter\nx\r\nend\r"},
        TextCase{"DotRulesOnlyAtLineStart", "a.\r\nb..\r\n.x\r\n...\r\n..\r\n.\r\r\n",
                 TransferAsciiUnix, "", "a.\nb..\n.x\n...\n..\n.\r\n"},
        TextCase{"LongLineWrittenWhole", kHuge + "\r\n" + kHuge, TransferAsciiUnix, "",
                 kHuge + "\n" + kHuge},
        TextCase{"DotEndingALineOf512", std::string(511, 'a') + ".\r\nmore\r\n", TransferAsciiUnix,
                 "", std::string(511, 'a') + ".\nmore\n"},
        TextCase{"DotsEndingALineOf1023", std::string(1021, 'a') + "..\r\n", TransferAsciiUnix, "",
                 std::string(1021, 'a') + "..\n"},
        TextCase{"CrLfLineOf510", std::string(510, 'c') + "\r\nx\r\n", TransferAsciiUnix, "",
                 std::string(510, 'c') + "\nx\n"},
        TextCase{"PlusToCloseKeepsDotLines", "+-2\r\nx\r\n.\r\n..\r\ny\r\n.\r\n", TransferAscii,
                 "\t+text/plain", "x\r\n.\r\n..\r\ny\r\n.\r\n"},
        TextCase{"PlusDotTerminated", "+-1\r\nx\r\n..\r\n.\r\ny\r\n.\r\n", TransferAsciiUnix,
                 "\t+text/plain", "x\n.\n.\ny\n"},
        TextCase{"PlusCountInTextReadsToClose", "+3\r\nabc\r\nmore\r\n", TransferAsciiUnix,
                 "\t+text/plain", "abc\nmore\n"},
        TextCase{"PlusCountIsExactInBinary", "+1234\r\n" + std::string(2000, 'B'), TransferBinary,
                 "\t+application/octet-stream", std::string(1234, 'B')},
        TextCase{"PlusNegativeCountReadsToClose", "+ -10\r\nx\r\n.\r\ny\r\n", TransferAsciiUnix,
                 "\t+x", "x\n.\ny\n"},
        TextCase{"PlusZeroReadsNothing", "+0\r\nabc", TransferBinary, "\t+x", ""},
        TextCase{"PlusLineLongerThanItsBuffer", "+-2" + std::string(300, ' ') + "\r\nx\r\n",
                 TransferAsciiUnix, "\t+x", "x\n"},
        TextCase{"PlainReplyToAPlusRequestIsKeptWhole", "hello\r\nworld\r\n.\r\n",
                 TransferAsciiUnix, "\t+text/plain", "hello\nworld\n"},
        TextCase{"PlainBinaryReplyToAPlusRequest", "GIF89a\r\n\x01", TransferBinary, "\t+image/gif",
                 "GIF89a\r\n\x01"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number after "--" is used only if the next line does not start with one: "--2" followed by
// "1 Item not available" gives error 1, and the rest of that line becomes the message. A single
// "-" gives no number, and the digit on its next line stays message text. The message stops at a
// lone dot line, so "after" is not in the first box.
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
        // After "--" comes the length form; the error number starts the next line.
        {"--2\r\n1 Item not available\r\nsecond\r\n",
         "(Error 1)  Item is not available.\nItem not available\nsecond\n"},
        {"--1\r\n3 \r\ngopher://elsewhere/\r\n.\r\n",
         "(Error 3)  Item has moved to:- \ngopher://elsewhere/\n"},
        {"--2\r\n42\tOdd\r\n", "(Unknown Error 42)\nOdd\n"},
        {"-1\r\n2 not the number\r\n", "(Unknown Error )\n2 not the number\n"},
    };
    for (const auto& c : cases) {
        desktop.boxes.clear();
        ScriptedServer server(Reply(c.sent));
        EXPECT_FALSE(Fetch(server, TransferBinary, "\t+text/plain"));
        // The error is found in the reply line, before any document data, so not even an empty
        // file may appear.
        EXPECT_FALSE(FileExists(output)) << c.sent;
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, c.box);
        EXPECT_EQ(desktop.boxes[0].caption, "I'm Sorry but");
        EXPECT_EQ(GetSlotState(0), Idle);
    }
    // No reply line at all: no box, no file.
    ScriptedServer silent(Reply(""));
    // The last case of the loop left its box here, and the check below needs an empty list.
    desktop.boxes.clear();
    EXPECT_FALSE(Fetch(silent, TransferAscii, "\t+text/plain"));
    EXPECT_FALSE(FileExists(output));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TransferTest, EndlessErrorReplyIsBoundedAndCanBeAborted) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece("--1\r\n"),
                                       SendForever(std::string(300, 'e') + "\r\n")});
    int dispatches = 0;
    desktop.onWaitPass = [&] {
        // The server never stops sending, so this abort on the fifth pass is what makes sure the
        // fetch ends. The box is still expected, with the text gathered up to then.
        if (++dispatches == 5)
            SetSlotState(0, Aborted);
        return true;
    };
    EXPECT_FALSE(Fetch(server, TransferBinary, "\t+text/plain"));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_LE(desktop.boxes[0].text.size(), 4096u);
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(desktop.boxes[0].text.rfind("(Error 1)  Item is not available.\n", 0), 0u);
    EXPECT_FALSE(FileExists(output));
}

// A count that the data does not reach: a failure when the server closes or
// the connection fails, kept silently after End.
TEST_F(TransferTest, ShortCountedReplies) {
    // The byte count in the box leaves out the reply line: 3007 bytes arrive, 7 of them "+5000"
    // with its line end.
    const std::string box = "The transfer ended after 3000 of 5000 bytes";
    const std::string head = "+5000\r\n";
    const std::string data(3000, 'B');
    // In the Reset case the pause lets the data be read before the connection is reset, since a
    // reset can discard bytes that are still waiting. ClosedText shows that the count matters in
    // text mode too: it does not cut the data, but falling short of it is a failure.
    struct Case {
        const char* name;
        ServerScript script;
        int transferType;
        bool pressEnd;
        bool kept;
        std::vector<std::string> boxes;
    } cases[] = {
        {"Closed", Reply(head + data), TransferBinary, false, false, {box}},
        {"ClosedText", Reply(head + data), TransferAsciiUnix, false, false, {box}},
        {"Reset",
         {ReceiveUntil("\n"), SendPiece(head + data), PauseFor(50), ResetConnection()},
         TransferBinary,
         false,
         false,
         {box}},
        {"Ended",
         {ReceiveUntil("\n"), SendPiece(head + data), HoldOpen()},
         TransferBinary,
         true,
         true,
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.boxes.clear();
        // Without this a file kept by one case could be taken for the result of the next.
        unlink(output.c_str());
        SlotRecorder recorder;
        SetSlotObserver(&recorder);
        desktop.onWaitPass = [&] {
            // The observer's counts include the reply line, unlike the number in the box, so End
            // is pressed at 7 + 3000 = 3007 bytes, when all that was sent has arrived.
            if (c.pressEnd && !recorder.counts.empty() &&
                recorder.counts.back() >= head.size() + data.size())
                SetSlotState(0, Ended);
            return true;
        };
        ScriptedServer server(c.script);
        EXPECT_EQ(Fetch(server, c.transferType, "\t+application/octet-stream"), c.kept);
        EXPECT_EQ(FileExists(output), c.kept);
        if (c.kept) {
            EXPECT_EQ(ReadFile(output), data);
        }
        std::vector<std::string> texts;
        for (const auto& b : desktop.boxes)
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.boxes);
        // The recorder is a local of this pass, so it has to be detached before it goes out of
        // scope.
        SetSlotObserver(nullptr);
    }
}

TEST_F(TransferTest, EndKeepsEverythingAndAbortDeletesThePartialFile) {
    for (SlotState stop : {Ended, Aborted}) {
        for (int type : {TransferBinary, TransferAsciiUnix}) {
            // The server holds the connection open after its data, so the fetch ends through the
            // state set in the hook and not through a close.
            ScriptedServer server(ServerScript{
                ReceiveUntil("\n"), SendPiece(std::string(5000, 'p') + "\nhalf"), HoldOpen()});
            SlotRecorder recorder;
            SetSlotObserver(&recorder);
            desktop.onWaitPass = [&] {
                // 5000 letters plus a line feed and "half" make 5005 bytes; there is no reply line
                // to add here.
                if (!recorder.counts.empty() && recorder.counts.back() >= 5005)
                    SetSlotState(0, stop);
                return true;
            };
            unlink(output.c_str());
            EXPECT_EQ(Fetch(server, type), stop == Ended);
            EXPECT_EQ(FileExists(output), stop == Ended);
            if (stop == Ended) {
                // Both transfer types give the same bytes: a bare line feed is already the Unix
                // line end, and the unfinished last line is stored as it stands.
                EXPECT_EQ(ReadFile(output), std::string(5000, 'p') + "\nhalf");
            }
            EXPECT_EQ(GetSlotState(0), Idle);
            EXPECT_TRUE(desktop.boxes.empty());
            // The vector holds one "out.txt" after End and no entries after Abort, so a leftover
            // working file in the directory would fail the test as well.
            EXPECT_EQ(DirectoryEntries(files), std::vector<std::string>(stop == Ended, "out.txt"));
            SetSlotObserver(nullptr);
        }
    }
}

TEST_F(TransferTest, FetchInsideAWaitRunsToItsEndFirst) {
    // The pause keeps the outer fetch in the Waiting state long enough for the hook to start the
    // inner one.
    ScriptedServer outer(ServerScript{ReceiveUntil("\n"), PauseFor(300), SendPiece("outer")});
    ScriptedServer inner(Reply("inner"));
    std::vector<std::string> order;
    const std::string innerFile = home.File("inner");
    bool started = false;
    desktop.onWaitPass = [&] {
        // The inner fetch waits through this same desktop.
        if (!started && GetSlotState(0) == Waiting) {
            // Set before the inner fetch, because its own waits call this hook again while slot 0
            // is still Waiting, and would start another fetch each time.
            started = true;
            CGopherDocItem item('9', "Inner", inner.port(), "127.0.0.1", "in");
            EXPECT_TRUE(item.FetchToFile("", TransferBinary, settings, innerFile));
            // Slot 0 is held by the outer fetch, so the inner one ran in slot 1 and has given it
            // back, leaving the outer slot's state untouched.
            EXPECT_EQ(GetSlotState(1), Idle);
            EXPECT_EQ(GetSlotState(0), Waiting);
            order.push_back("inner done");
        }
        return true;
    };
    EXPECT_TRUE(Fetch(outer, TransferBinary));
    order.push_back("outer done");
    EXPECT_EQ(order, (std::vector<std::string>{"inner done", "outer done"}));
    EXPECT_EQ(ReadFile(innerFile), "inner");
    EXPECT_EQ(ReadFile(output), "outer");
}

// A document cut by a network error is not handed on as if whole.
TEST_F(TransferTest, NetworkErrorKeepsNothingAndSaysSo) {
    ScriptedServer server(
        ServerScript{ReceiveUntil("\n"), SendPiece("abc\r\nde"), PauseFor(50), ResetConnection()});
    EXPECT_FALSE(Fetch(server, TransferAsciiUnix));
    EXPECT_FALSE(FileExists(output));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    // Bytes are counted as received, not as stored: "abc", CR LF and "de" make 7, although the
    // Unix text would have 6.
    EXPECT_EQ(desktop.boxes[0].text, "The transfer broke off after 7 bytes");
}

// A file the user named keeps its old bytes until a transfer succeeds, and
// is then replaced whole (its permissions and a link to it kept).
TEST_F(TransferTest, ChosenFileIsReplacedOnlyOnSuccess) {
    home.Write("files/out.txt", "old contents");
    // A mode that differs from the usual 0644 and 0600, so the later check can tell a kept mode
    // from a newly made one.
    chmod(output.c_str(), 0640);
    ScriptedServer refused(Reply("--1\r\n"));
    EXPECT_FALSE(Fetch(refused, TransferBinary, "\t+x"));
    ScriptedServer aborted(ServerScript{ReceiveUntil("\n"), SendPiece("new"), HoldOpen()});
    desktop.onWaitPass = [&] {
        // All of "new" has arrived by then, so the abort comes when there is something that could
        // have overwritten the old file.
        if (GetSlotInfo(0).receivedCount >= 3)
            SetSlotState(0, Aborted);
        return true;
    };
    EXPECT_FALSE(Fetch(aborted, TransferBinary));
    // The next reply is 3 bytes long as well, so a hook left in place could abort that fetch too.
    desktop.onWaitPass = nullptr;
    EXPECT_EQ(ReadFile(output), "old contents");
    EXPECT_EQ(DirectoryEntries(files), std::vector<std::string>{"out.txt"});

    ScriptedServer fine(Reply("new"));
    EXPECT_TRUE(Fetch(fine, TransferBinary));
    EXPECT_EQ(ReadFile(output), "new");
    struct stat st {};
    ASSERT_EQ(stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string link = files + "/link";
    // The link text is relative and is resolved from the link's own directory, so it leads to the
    // output file.
    ASSERT_EQ(symlink("out.txt", link.c_str()), 0);
    ScriptedServer linked(Reply("through the link"));
    EXPECT_TRUE(Fetch(linked, TransferBinary, "", FetchTarget(link)));
    EXPECT_EQ(ReadFile(output), "through the link");
    // lstat looks at the link itself; stat would follow it and could not show whether it had been
    // replaced by a plain file.
    EXPECT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A new file gets the mode any new file would.
    ScriptedServer fresh(Reply("fresh"));
    // The umask belongs to the whole process, so it is fixed for this fetch and put back after it.
    // A file asked for with 0666 then gets 0666 without 022, which is 0644.
    const mode_t previous = umask(022);
    EXPECT_TRUE(Fetch(fresh, TransferBinary, "", FetchTarget(files + "/new")));
    umask(previous);
    ASSERT_EQ(stat((files + "/new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(DirectoryEntries(files), (std::vector<std::string>{"link", "new", "out.txt"}));
}

// A viewer's temporary file is written through the descriptor that made
// it: a name swapped for a link afterwards is never followed.
TEST_F(TransferTest, TemporaryFileIsWrittenThroughItsDescriptor) {
    const std::string temp = home.File("doc.txt");
    const std::string victim = home.File("victim");
    home.Write("victim", "mine");
    // The descriptor is handed over with the target: the fetch closes it, so the test must not.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The descriptor stays tied to the file and not to its name, so after the rename the document
    // has to turn up in "made", while "doc.txt" now leads to the victim.
    ASSERT_EQ(rename(temp.c_str(), home.File("made").c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), temp.c_str()), 0);
    ScriptedServer server(Reply("document"));
    EXPECT_TRUE(Fetch(server, TransferBinary, "", FetchTarget(temp, fd)));
    EXPECT_EQ(ReadFile(victim), "mine");
    EXPECT_EQ(ReadFile(home.File("made")), "document");
    EXPECT_EQ(fcntl(fd, F_GETFD), -1); // closed by the fetch
}

TEST_F(TransferTest, WriteFailuresAreReportedAndLeaveNoFile) {
    const std::string box = "Could not write file: ";
    // A device that is always full: written in place, never replaced.
    ScriptedServer full(Reply(std::string(100000, 'f')));
    // Writes to /dev/full fail with a "no space" error, which gives a write failure without
    // filling a disk.
    EXPECT_FALSE(Fetch(full, TransferBinary, "", FetchTarget("/dev/full")));
    ScriptedServer fullText(Reply("one line\r\n"));
    EXPECT_FALSE(Fetch(fullText, TransferAsciiUnix, "", FetchTarget("/dev/full")));
    // A temporary file whose descriptor cannot take the bytes.
    home.Write("doc.txt", "");
    // The name and the descriptor belong to different files here: the bytes go to the full device,
    // while the empty doc.txt is what must be removed after the failure.
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ScriptedServer viewer(Reply("text\r\n"));
    EXPECT_FALSE(Fetch(viewer, TransferAsciiUnix, "", FetchTarget(home.File("doc.txt"), fd)));
    EXPECT_FALSE(FileExists(home.File("doc.txt")));

    // The three fetches share one list, in the order they ran. This has to be an ASSERT because
    // the entries are indexed below.
    ASSERT_EQ(desktop.boxes.size(), 3u);
    EXPECT_EQ(desktop.boxes[0].text, box + "/dev/full");
    EXPECT_EQ(desktop.boxes[1].text, box + "/dev/full");
    EXPECT_EQ(desktop.boxes[2].text, box + home.File("doc.txt"));
    EXPECT_EQ(desktop.boxes[2].caption, "I'm Sorry but");
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // The device must still be a device: the cleanup after a failed write may neither delete it
    // nor put a regular file in its place.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(TransferTest, FailuresBeforeTheTransfer) {
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), HoldOpen()});
    // 4 is not a valid transfer type, so the fetch ends with a box of its own.
    EXPECT_FALSE(Fetch(server, 4));
    // The directory does not exist, so the file cannot be opened. Fetch picks up the new path
    // because it reads output on each call.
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
    EXPECT_FALSE(FileExists(home.File("x")));

    // Closing down: the open fails as Aborted, nothing shown.
    desktop.boxes.clear();
    // The item, port and target are those of the fetch just above, which did show a box; this flag
    // alone makes the failure silent.
    ClosingDown = true;
    EXPECT_FALSE(item.FetchToFile("", TransferBinary, settings, home.File("x")));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TransferTest, AskAnswersReplaceTheLineEnd) {
    ScriptedServer server(Reply("+-2\r\ndone\r\n"));
    AskingItem item('0', "Ask", server.port(), "127.0.0.1", "form");
    // Both flags are needed for the form to be sent; the second part of the test sets only HasAsk.
    item.flags |= HasAsk | AttributesFetched;
    EXPECT_TRUE(item.FetchToFile("\t+text/plain", TransferAsciiUnix, settings, output));
    EXPECT_EQ(item.asked, 1);
    EXPECT_EQ(ReadFile(output), "done\n");
    ASSERT_TRUE(server.WaitForFinished(1));
    // There is a single CR LF after the form's "1", and none between "+text/plain" and the
    // answers: the answers take the place of the line end a request normally has.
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
    // The earlier fetches left a file here, and a failed fetch does not remove an existing one, so
    // it has to go before the check.
    unlink(output.c_str());
    EXPECT_FALSE(refused.FetchToFile("", TransferAsciiUnix, settings, output));
    EXPECT_FALSE(FileExists(output));
    EXPECT_EQ(GetSlotState(0), Idle);
}

// The listing side of the same reply line: a server without Gopher+ answers
// a "\t$" request with its plain listing, first line included.
TEST_F(TransferTest, PlainListingAnswersAGopherPlusMenuRequest) {
    // The first line starts with "0" and not with "+" or "-", so it is a menu entry and must not
    // be swallowed as a reply line.
    ScriptedServer server(Reply("0First\t/a\th\t70\r\n1Second\t/b\th\t71\r\n"));
    CGopherDirItem item("Dir", server.port(), "127.0.0.1", "/");
    item.MarkGopherPlus();
    std::unique_ptr<CGopherMenu> menu =
        item.FetchMenu(settings, "application/gopher+-menu", "", false);
    // Stops the test here on a null menu, which the lines below would dereference.
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 2);
    EXPECT_EQ(menu->At(0)->displayName, "First");
    EXPECT_EQ(menu->At(1)->port, 71);
    EXPECT_TRUE(desktop.boxes.empty());
    // The request carries only the "\t$" mark; the view name given to FetchMenu does not appear in
    // it.
    EXPECT_EQ(server.Received(), "/\t$\r\n");
}

} // namespace
} // namespace corvane::test
