/*
 * Checks the bytes a filled-in ASK form puts on the wire, and the boxes shown before a local file
 * goes along. Request builds an item, connects to a scripted server, sends the selector and then
 * calls SendAskData; it returns what the server received. A scripted desktop answers the boxes and
 * can run a hook while one is up, which lets a test change a file between the moment it is opened
 * and the moment it is read. The tests run inside a temporary directory, and the fixture closes
 * the connection slots afterwards.
 */
#include "config/gopher_setup.h"
#include "gplus/ask_form.h"
#include "gplus/ask_line.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "support/result_printers.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

using test::HoldOpen;
using test::ScriptedServer;

// Both modes send the answers. They differ in how the data is measured and how a file is read:
// kBinary announces an exact count, kText announces -1 and ends with a line holding a single dot.
constexpr uint16_t kBinary = AttrProcessAsk | AttrAskFilesBinary;
constexpr uint16_t kText = AttrProcessAsk | AttrAskFilesText;

CGopherAskItem Q(int16_t kind, std::string answer, std::string prompt = " Q?") {
    CGopherAskItem q;
    q.kind = kind;
    q.prompt = std::move(prompt);
    q.answer = std::move(answer);
    return q;
}

// A scripted desktop that can act when a box is shown (to change a file
// between its size being taken and its bytes being read).
class HookDesktop : public test::ScriptedDesktop {
public:
    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override {
        // The hook runs before the scripted answer is given, so its change is in place when the
        // caller goes on. It runs for every box, a failure message included, and an empty one is
        // skipped.
        if (onBox)
            onBox();
        return ScriptedDesktop::MessageBox(text, caption, icon, buttons);
    }
    std::function<void()> onBox;
};

// Runs in the test's own directory so that answers may name files
// relative to it.
class AskFormTest : public ::testing::Test {
protected:
    // The old directory is saved before the change. `dir` is the path with its links resolved,
    // because the boxes name a file that way and the temporary directory may itself be reached
    // through a link.
    AskFormTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(home.path());
        dir = std::filesystem::canonical(home.path()).string();
    }
    // Slots are closed here as well, so a test that stopped early leaves none open for the next.
    // The body runs before `home` is destroyed, so the process has left the directory by then.
    ~AskFormTest() override {
        for (int slot = 0; slot < kSlotCount; ++slot)
            CloseConnection(slot);
        std::filesystem::current_path(previous_);
    }

    // The selector and the ASK part of `block`, as the server received them.
    std::string Request(AskBlock block, uint16_t attributes, bool& sent) {
        CGopherDocItem item('0', "Form", 0, "127.0.0.1", "/form");
        // SendAskData needs both HasAsk and AttributesFetched; with only one of them it sends
        // nothing.
        item.flags |= GopherPlus | HasAsk | AttributesFetched;
        item.Attributes().askBlock = std::move(block);
        ScriptedServer server(test::ServerScript{HoldOpen()});
        // The port is known only once the server exists, so it is filled in after the item is made
        // and before the connection is opened.
        item.port = server.port();
        const int slot = OpenConnection(item.host, item.displayName, item.port, 1);
        EXPECT_GE(slot, 0);
        EXPECT_EQ(SendString(slot, item.selector), SendResult::Sent);
        CGopherSetup settings;
        settings.FetchAttributes = attributes;
        sent = item.SendAskData(settings, slot);
        // Our end is closed before waiting, and the received bytes are read only once the server
        // has finished with the connection, so the string is complete.
        CloseConnection(slot);
        EXPECT_TRUE(server.WaitForFinished(1));
        return server.Received(0);
    }
    std::string Confirmation(const std::string& name) const {
        return "Send the local file\n" + dir + "/" + name + "\nto the server 127.0.0.1?";
    }

    test::TempHome home;
    std::string dir;
    HookDesktop desktop;

private:
    std::filesystem::path previous_;
};

TEST_F(AskFormTest, ByteStreams) {
    const std::string crlfFile = "line one\r\nline two\r\n\x1A after the end";
    // The 1023 letters and the CR make 1024 bytes, which leaves the LF to begin the next block.
    // The pair must still come out as one LF.
    const std::string longFile = std::string(1023, 'x') + "\r\ny"; // CR LF across two blocks
    std::string bigFile;
    for (int i = 0; i < 300; ++i)
        bigFile += "row " + std::to_string(i) + "\r\n";
    // After the selector comes a tab and 1, then a line with the length. In binary it is the sum
    // of the answers with their CR LF: "Joe" gives 3 + 2 = 5. For every kind in order it is 3 + 3
    // + 12 + 3 + 4 + 5 = 30, where the note adds nothing and the empty AskL gives "1", CR LF and
    // an empty line. With two files only the later one counts, 5 + 2 = 7.
    struct Case {
        const char* name;
        AskBlock block;
        uint16_t attributes;
        std::map<std::string, std::string> files;
        std::string expected; // after the selector
        bool sent;
    } cases[] = {
        {"binary ask", {Q(AskAsk, "Joe")}, kBinary, {}, "\t1\r\n+5\r\nJoe\r\n", true},
        {"text ask", {Q(AskAsk, "Joe")}, kText, {}, "\t1\r\n+-1\r\nJoe\r\n.\r\n", true},
        {"askl counts its lines",
         {Q(AskAskL, "one\r\ntwo\r\nthree")},
         kText,
         {},
         "\t1\r\n+-1\r\n3\r\none\r\ntwo\r\nthree\r\n.\r\n",
         true},
        {"every kind in order, binary",
         {Q(AskAsk, "a"), Q(AskAskF, "b"), Q(AskChoose, "PostScript"), Q(AskNote, "ignored"),
          Q(AskSelect, "1"), Q(AskAskP, "pw"), Q(AskAskL, "")},
         kBinary,
         {},
         "\t1\r\n+30\r\na\r\nb\r\nPostScript\r\n1\r\npw\r\n1\r\n\r\n",
         true},
        {"notes only, text", {Q(AskNote, "")}, kText, {}, "\t1\r\n+-1\r\n.\r\n", true},
        {"text answers: lines starting with a dot get a second one",
         {Q(AskAsk, "."), Q(AskAskL, "one\r\n.\r\n.two")},
         kText,
         {},
         "\t1\r\n+-1\r\n..\r\n3\r\none\r\n..\r\n..two\r\n.\r\n",
         true},
        {"binary answers: sent as they are",
         {Q(AskAsk, ".")},
         kBinary,
         {},
         "\t1\r\n+3\r\n.\r\n",
         true},
        {"notes only, binary: abandoned", {Q(AskNote, "")}, kBinary, {}, "", false},
        {"neither file mode",
         {Q(AskAsk, "Joe")},
         AttrProcessAsk,
         {},
         "\t1\r\n+-1\r\nJoe\r\n",
         true},
        {"text file: CR LF read as LF, Ctrl-Z ends it",
         {Q(AskAsk, "Joe"), Q(AskChooseF, "f.txt")},
         kText,
         {{"f.txt", crlfFile}},
         "\t1\r\n+-1\r\nJoe\r\nline one\nline two\n.\r\n",
         true},
        {"text file: a pair split between blocks, the last line ended",
         {Q(AskChooseF, "f.txt")},
         kText,
         {{"f.txt", longFile}},
         "\t1\r\n+-1\r\n" + std::string(1023, 'x') + "\ny\n.\r\n",
         true},
        {"text file: lines starting with a dot get a second one",
         {Q(AskChooseF, "dots.txt")},
         kText,
         {{"dots.txt", ".\r\n..x\r\nmid.dle\n."}},
         "\t1\r\n+-1\r\n..\n...x\nmid.dle\n..\n.\r\n",
         true},
        {"binary file: sent as it is",
         {Q(AskChooseF, "dots.txt")},
         kBinary,
         {{"dots.txt", ".\r\n..x"}},
         "\t1\r\n+6\r\n.\r\n..x",
         true},
        {"binary file: exact count, bytes unchanged",
         {Q(AskAsk, "Joe"), Q(AskChooseF, "f.txt")},
         kBinary,
         {{"f.txt", bigFile}},
         "\t1\r\n+" + std::to_string(5 + bigFile.size()) + "\r\nJoe\r\n" + bigFile,
         true},
        {"two choosef: only the later file",
         {Q(AskChooseF, "a.txt"), Q(AskAsk, "Joe"), Q(AskChooseF, "b.txt")},
         kBinary,
         {{"a.txt", "AAAA"}, {"b.txt", "BB"}},
         "\t1\r\n+7\r\nJoe\r\nBB",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, contents] : c.files)
            home.Write(name, contents);
        desktop.boxes.clear();
        // One answer is enough because a form shows at most one confirmation, even with two file
        // questions. Forms without a file must show no box at all.
        desktop.boxAnswers = {BoxAnswer::Yes};
        bool sent = false;
        EXPECT_EQ(Request(c.block, c.attributes, sent), "/form" + c.expected);
        EXPECT_EQ(sent, c.sent);
        if (c.files.empty()) {
            EXPECT_TRUE(desktop.boxes.empty());
        } else {
            ASSERT_EQ(desktop.boxes.size(), 1u);
            // In every case with files the last question is the one whose file is sent, so its
            // answer is the name the box must show.
            const std::string last = c.block.back().answer;
            EXPECT_EQ(desktop.boxes[0].text, Confirmation(last));
            EXPECT_EQ(desktop.boxes[0].caption, "Gopher Server Asks");
            EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::YesNo);
        }
    }
}

TEST_F(AskFormTest, FileFailures) {
    std::filesystem::create_directory(home.File("adir"));
    // Eight bytes on the wire, 6 letters and CR LF. With the ten bytes of f.txt this gives the
    // announced 18.
    const CGopherAskItem secret = Q(AskAskP, "Sekrit");
    struct Case {
        const char* name;
        const char* file;
        uint16_t attributes;
        // By the time this runs the count is fixed. A file that grew is cut at the ten bytes
        // promised; one that shrank gives its four and falls short. Both report failure although
        // the header has already gone out.
        std::function<void()> onConfirm; // changes the file once its size is taken
        std::string expected;            // after the selector
        const char* message;             // the box after the confirmation
    } cases[] = {
        {"missing, binary", "nope.txt", kBinary, nullptr, "", "Could not locate file:nope.txt"},
        // The file is opened before anything of the ASK part is sent.
        {"missing, text", "nope.txt", kText, nullptr, "", "Cannot open the file:nope.txt"},
        {"a directory, binary", "adir", kBinary, nullptr, "", "Cannot read the file:adir"},
        {"a directory, text", "adir", kText, nullptr, "", "Cannot read the file:adir"},
        {"grew after its size was taken", "f.txt", kBinary,
         [this] { home.Write("f.txt", "0123456789ABCDEF"); }, "\t1\r\n+18\r\nSekrit\r\n0123456789",
         "Size Error on file:f.txt"},
        {"shrank after its size was taken", "f.txt", kBinary,
         [this] { home.Write("f.txt", "0123"); }, "\t1\r\n+18\r\nSekrit\r\n0123",
         "Size Error on file:f.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each pass because the hooks leave the file longer or shorter.
        home.Write("f.txt", "0123456789");
        desktop.boxes.clear();
        desktop.boxAnswers = {BoxAnswer::Yes};
        desktop.onBox = c.onConfirm;
        // Starts as true, so the false expected below must come from the call.
        bool sent = true;
        EXPECT_EQ(Request({secret, Q(AskChooseF, c.file)}, c.attributes, sent),
                  "/form" + c.expected);
        desktop.onBox = nullptr;
        EXPECT_FALSE(sent);
        ASSERT_FALSE(desktop.boxes.empty());
        // Looks at the last box, because where a file could be opened the confirmation comes
        // before the failure message.
        const test::RecordedBox& last = desktop.boxes.back();
        EXPECT_EQ(last.text, c.message);
        EXPECT_EQ(last.caption, kSorryCaption);
        EXPECT_EQ(last.icon, BoxIcon::Warning);
        // A password answer never shows up in any box.
        for (const test::RecordedBox& box : desktop.boxes)
            EXPECT_EQ(box.text.find("Sekrit"), std::string::npos) << box.text;
    }
}

TEST_F(AskFormTest, ConfirmationNoSendsNothingOfTheFile) {
    home.Write("secret.txt", "private bytes");
    std::filesystem::create_directory(home.File("sub"));
    for (uint16_t attributes : {kBinary, kText}) {
        desktop.boxes.clear();
        desktop.boxAnswers = {BoxAnswer::No};
        bool sent = true;
        // The other answer, "Joe", is held back too: the confirmation comes before the first byte
        // of the ASK part, so a No leaves only the selector on the wire.
        const std::string received =
            Request({Q(AskAsk, "Joe"), Q(AskChooseF, "sub/../secret.txt")}, attributes, sent);
        EXPECT_FALSE(sent);
        EXPECT_EQ(received, "/form");
        ASSERT_EQ(desktop.boxes.size(), 1u);
        // The box names the file as it will be read, and the host.
        EXPECT_EQ(desktop.boxes[0].text, Confirmation("secret.txt"));
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Question);
    }
}

TEST_F(AskFormTest, NoAskPartWithoutFetchedForm) {
    // Each pass sets just one of the two flags that are needed together. The form and the
    // attributes are otherwise complete, so the missing flag is what stops it.
    for (uint16_t flags : {uint16_t(HasAsk), uint16_t(AttributesFetched)}) {
        CGopherDocItem item('0', "Form", 70, "127.0.0.1", "/form");
        item.flags = flags;
        item.Attributes().askBlock = {Q(AskAsk, "Joe")};
        CGopherSetup settings;
        settings.FetchAttributes = kText;
        // No connection is touched: slot 0 is not even open.
        EXPECT_FALSE(item.SendAskData(settings, 0));
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(AskFormTest, TheConfirmedFileIsTheFileSent) {
    home.Write("a.txt", "AAA");
    home.Write("b.txt", "BBBBB");
    std::filesystem::create_symlink("a.txt", home.File("link.txt"));
    for (uint16_t attributes : {kBinary, kText}) {
        SCOPED_TRACE(attributes);
        // The hook of the pass before left the link on b.txt, so it has to be made anew to point
        // to a.txt when the form is sent.
        std::filesystem::remove(home.File("link.txt"));
        std::filesystem::create_symlink("a.txt", home.File("link.txt"));
        desktop.boxes.clear();
        desktop.boxAnswers = {BoxAnswer::Yes};
        // The link is turned to another file while the box is up.
        desktop.onBox = [this] {
            std::filesystem::remove(home.File("link.txt"));
            std::filesystem::create_symlink("b.txt", home.File("link.txt"));
        };
        bool sent = false;
        const std::string received = Request({Q(AskChooseF, "link.txt")}, attributes, sent);
        desktop.onBox = nullptr;
        EXPECT_TRUE(sent);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, Confirmation("a.txt"));
        // Three bytes of A show that the file was settled before the box came up; following the
        // link again would have sent five of B. In text mode the unended last line gets an LF
        // before the closing dot.
        EXPECT_EQ(received, attributes == kBinary ? "/form\t1\r\n+3\r\nAAA"
                                                  : "/form\t1\r\n+-1\r\nAAA\n.\r\n");
    }
}

TEST_F(AskFormTest, DataSizeCountsLinesAndFile) {
    home.Write("f.bin", std::string(1000, '\0'));
    EXPECT_EQ(AskDataSize({}, nullptr), 0);
    // The AskL answer takes "2" and CR LF for its line count, 3 bytes, and then two lines of 3
    // bytes each. The note adds nothing. Without a file question the file pointer may be null.
    EXPECT_EQ(AskDataSize({Q(AskAskL, "a\r\nb"), Q(AskNote, "x")}, nullptr), 3 + 6);
    std::optional<AskFile> file = OpenAskFile("f.bin", true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, dir + "/f.bin");
    // "0" with its CR LF is 3 bytes, and the file adds its full size even though it holds only NUL
    // bytes.
    EXPECT_EQ(AskDataSize({Q(AskSelect, "0"), Q(AskChooseF, "f.bin")}, &*file), 3 + 1000);
    // Opening and measuring a file asks nothing; the confirmation belongs to the sending. An empty
    // name fails with a box whose text ends at the colon.
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_FALSE(OpenAskFile("", true));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Could not locate file:");
}

} // namespace
} // namespace corvane
