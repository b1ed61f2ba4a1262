// corvane --fetch as a user runs it: the real program against pygopherd and
// scripted servers, compared with curl.
#include "support/gophernicus_server.h"
#include "support/pygopherd_server.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// Runs a program with its output and messages sent to `errorFile`; the exit
// status.
int RunLogged(const std::vector<std::string>& args, const std::string& errorFile) {
    return RunProgram(args, ProgramOptions().Output(errorFile).ErrorToOutput());
}

// Runs the built program with --fetch and compares exit status, printed text and written file with
// what a server holds, what a script sent or what curl fetched. Status 0 is a finished fetch, 1 a
// failed transfer and 2 a refused command line. Each test has a home of its own, and the tests
// that need control over timing or silence use a scripted server in place of a real one.
class FetchModeTest : public ::testing::Test {
protected:
    // Runs corvane with `args`; its exit status. `messages` gets what it printed.
    int Corvane(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        int status = RunLogged(args, home.File("messages"));
        // Replaced by every run, so a test has to look at the messages before it calls Corvane
        // again.
        messages = home.Read("messages");
        return status;
    }
    std::string Url(uint16_t port, const std::string& path) {
        return "gopher://127.0.0.1:" + std::to_string(port) + path;
    }

    TempHome home;
    // Initialised through home, so home has to stay declared above it.
    std::string output = home.File("out");
    std::string messages;
};

TEST_F(FetchModeTest, MatchesCurlAndTheServedFiles) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    const std::string binary = Url(server.port(), "/9/data.bin");
    ASSERT_EQ(Corvane({"--fetch", binary, "--output", output}), 0) << messages;
    // The messages of curl go to a file of their own, which leaves `messages` with what corvane
    // printed for the check below.
    ASSERT_EQ(RunLogged({"curl", "-s", "-o", home.File("curl"), binary}, home.File("c")), 0);
    EXPECT_EQ(ReadFile(output), ReadFile(home.File("curl")));
    EXPECT_EQ(ReadFile(output), ReadFile(server.root() + "/data.bin"));
    // The fixed size keeps two equally empty or cut files from passing as a match.
    EXPECT_EQ(ReadFile(output).size(), 4029u);
    EXPECT_TRUE(messages.empty()) << messages;

    // The Gopher+ view: the "+" length, and exactly the file's bytes.
    ASSERT_EQ(Corvane({"--fetch", Url(server.port(), "/0/hello.txt"), "--output", output, "--view",
                       "text/plain", "--transfer", "binary"}),
              0);
    EXPECT_EQ(ReadFile(output), ReadFile(server.root() + "/hello.txt"));

    // The expected text keeps both dots of the ".." lines: the client must not take one off as if
    // the server had doubled it.
    const std::string unix = "First line of the fixture text.\n..\n..not a lone pair of dots\n"
                             "A line with a tab\there.\n\nLast line.\n";
    ASSERT_EQ(Corvane({"--fetch", Url(server.port(), "/0/hello.txt"), "--output", output,
                       "--transfer", "asciiunix"}),
              0);
    EXPECT_EQ(ReadFile(output), unix);
    ASSERT_EQ(Corvane({"--fetch", Url(server.port(), "/0/hello.txt"), "--output", output,
                       "--transfer", "ascii"}),
              0);
    // The ascii transfer may differ from asciiunix in its line ends alone, so the expected text is
    // derived from the same string: "a\nb" becomes "a\r\nb".
    std::string dos;
    for (char c : unix)
        dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ReadFile(output), dos);
}

TEST_F(FetchModeTest, FailuresExitWithOneAndSayWhy) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    // The number after "(Error " is left open: rfind with position 0 only asks whether the message
    // starts so. The missing output file shows that an error answer is not saved as a document.
    EXPECT_EQ(Corvane({"--fetch", Url(server.port(), "/0/missing"), "--output", output, "--view",
                       "text/plain"}),
              1);
    EXPECT_EQ(messages.rfind("I'm Sorry but: (Error ", 0), 0u) << messages;
    EXPECT_FALSE(FileExists(output));

    // Relies on nothing listening at port 1 of this machine, so the connection fails at once and
    // the text can be compared whole.
    EXPECT_EQ(Corvane({"--fetch", Url(1, "/0/x"), "--output", output}), 1);
    EXPECT_EQ(messages, "I'm Sorry but: Cannot establish a network connection\n(could not "
                        "connect to remote computer '127.0.0.1' at port 1)\n");

    // In turn: no --output, an option where the URL belongs, a scheme other than gopher, and a
    // transfer name that is none of the known ones. Each gets status 2 and the usage text, unlike
    // the failed transfers above.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--fetch", "gopher://h/0/x"},
          {"--fetch", "--output", output},
          {"--fetch", "http://h/", "--output", output},
          {"--fetch", "gopher://h/0/x", "--output", output, "--transfer", "text"}}) {
        EXPECT_EQ(Corvane(bad), 2);
        EXPECT_NE(messages.find("Usage: corvane --fetch"), std::string::npos) << messages;
    }
    EXPECT_EQ(Corvane({"--help"}), 0);
    EXPECT_NE(messages.find("--fetch URL --output FILE"), std::string::npos);
}

// Waits until a file whose name starts with `prefix` is in `directory`.
bool FileAppears(const std::string& directory, const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        for (const std::string& name : DirectoryEntries(directory))
            if (name.rfind(prefix, 0) == 0)
                return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Every signal that ends the program mid-transfer stops it at once: the
// file written beside the output goes, the old output stays.
TEST_F(FetchModeTest, EndingSignalsAbortAndLeaveTheOldFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        home.Write("out", "old contents");
        // A piece every 40 ms for four seconds.
        ScriptedServer server(Reply(std::string(100 * 1024, 'x'), 1024, 40));
        Program corvane({CORVANE_BINARY, "--fetch", Url(server.port(), "/9/x"), "--output", output},
                        ProgramOptions().Output(home.File("messages")).ErrorToOutput());
        ASSERT_TRUE(corvane.started());
        ASSERT_TRUE(FileAppears(home.path(), ".out."));
        std::this_thread::sleep_for(300ms); // a few pieces arrive
        corvane.Signal(signal);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(corvane.Wait(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(ReadFile(output), "old contents");
        EXPECT_EQ(DirectoryEntries(home.path()),
                  (std::vector<std::string>{"CORVANE.INI", "messages", "out"}));
    }
}

// A link in a directory that others may write (as /tmp) may have been put
// there by another user: the document replaces the link, not the file it
// points at.
TEST_F(FetchModeTest, OutputReplacesALinkOthersCouldPlant) {
    home.Write("bashrc", "the user's own");
    const std::string shared = home.File("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    std::filesystem::create_symlink(home.File("bashrc"), shared + "/out");
    ScriptedServer server(Reply("from the server"));
    ASSERT_EQ(Corvane({"--fetch", Url(server.port(), "/9/x"), "--output", shared + "/out"}), 0)
        << messages;
    EXPECT_EQ(home.Read("bashrc"), "the user's own");
    EXPECT_FALSE(std::filesystem::is_symlink(shared + "/out"));
    EXPECT_EQ(ReadFile(shared + "/out"), "from the server");
}

// A server that accepts the request and then sends nothing is given up
// after --timeout seconds in every headless mode; one that keeps sending,
// however slowly, is not.
TEST_F(FetchModeTest, SilentServerIsStoppedAfterTheTimeout) {
    const std::string said = "corvane: the server sent nothing for 1 seconds; the transfer was "
                             "stopped (see --timeout)\n";
    // The URL's path stands in the second place.
    for (std::vector<std::string> mode :
         {std::vector<std::string>{"--fetch", "/9/x", "--output", output, "--timeout", "1"},
          {"--list", "/1/x", "--timeout", "1"},
          {"--open", "/1/x", "--timeout", "1"}}) {
        // Two bytes come before the silence, so the limit is tried on a server that stops in the
        // middle of its answer, not just on one that never begins.
        ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece("1a"), HoldOpen()});
        // The port is known only now that this round's server exists, so the bare path is made a
        // full URL here.
        mode[1] = Url(server.port(), mode[1]);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Corvane(mode), 1) << mode[0];
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << mode[0];
        EXPECT_EQ(messages, said) << mode[0];
        EXPECT_FALSE(FileExists(output));
    }

    // One byte every 600 ms takes longer than the 1 second limit in total, yet no single gap
    // reaches it. This fails if the limit is counted from the start of the transfer instead of
    // from the last data.
    ScriptedServer slow(Reply("abcd", 1, 600));
    EXPECT_EQ(Corvane({"--fetch", Url(slow.port(), "/9/x"), "--output", output, "--timeout", "1"}),
              0)
        << messages;
    EXPECT_EQ(ReadFile(output), "abcd");

    // Empty, not a number, negative, one second more than a day, and too many digits: all are
    // refused as wrong usage.
    for (const char* bad : {"", "x", "-1", "86401", "99999999999999"}) {
        EXPECT_EQ(Corvane({"--list", "gopher://h/", "--timeout", bad}), 2) << bad;
        EXPECT_NE(messages.find("--timeout takes a whole number of seconds"), std::string::npos);
    }
}

// A server that sends without end is stopped at the size limit, from the
// command line or CORVANE.INI; nothing of the document stays and an older
// file of the name keeps its bytes. A Gopher+ size announced past the
// limit, or past the disk's free space, is refused before the first byte.
TEST_F(FetchModeTest, DocumentsPastTheSizeLimitAreStoppedAndNothingIsKept) {
    const std::string sorry = "I'm Sorry but: ";
    const std::string endless(4096, 'x');
    const std::string hundredK(100000, 'd');
    const struct {
        const char* what;
        std::string iniLimit; // MaxDocumentSize, when set
        std::vector<std::string> args;
        ServerScript script;
        int status;
        std::string messages; // the start of what is printed
    } cases[] = {
        {"--max-size with a suffix",
         "",
         {"--max-size", "1M"},
         {ReceiveUntil(), SendForever(endless)},
         1,
         sorry + "The document is larger than the limit of 1M\n"},
        {"the limit of CORVANE.INI",
         "64K",
         {},
         {ReceiveUntil(), SendForever(endless)},
         1,
         sorry + "The document is larger than the limit of 64K\n"},
        {"a text, in bytes",
         "",
         {"--max-size", "1500", "--transfer", "asciiunix"},
         {ReceiveUntil(), SendForever("a line\r\n")},
         1,
         sorry + "The document is larger than the limit of 1500 bytes\n"},
        {"--max-size 0 lifts the limit", "64K", {"--max-size", "0"}, Reply(hundredK), 0, ""},
        {"exactly the limit", "", {"--max-size", "100000"}, Reply(hundredK), 0, ""},
        {"an announced size past the limit",
         "",
         {"--max-size", "64K", "--view", "text/plain", "--transfer", "binary"},
         Reply("+100000\r\n" + hundredK),
         1,
         sorry + "The document is larger than the limit of 64K\n"},
        {"an announced size past the free space",
         "",
         {"--max-size", "0", "--view", "text/plain", "--transfer", "binary"},
         Reply("+4611686018427387904\r\n" + hundredK),
         1,
         sorry + "There is not enough free space for the document: it is 4398046511104M, and "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.Write("CORVANE.INI", c.iniLimit.empty()
                                      ? std::string()
                                      : "[Network]\nMaxDocumentSize=" + c.iniLimit + "\n");
        home.Write("out", "older bytes");
        ScriptedServer server(c.script);
        std::vector<std::string> args = {"--fetch", Url(server.port(), "/9/x"), "--output", output};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Corvane(args), c.status) << messages;
        if (c.messages.empty()) {
            EXPECT_EQ(messages, "");
        } else {
            EXPECT_EQ(messages.substr(0, c.messages.size()), c.messages);
        }
        EXPECT_EQ(ReadFile(output), c.status == 0 ? hundredK : "older bytes");
        EXPECT_EQ(DirectoryEntries(home.path()),
                  (std::vector<std::string>{"CORVANE.INI", "messages", "out"}));
    }
    // The free space message names where the document would go.
    EXPECT_NE(messages.find(" are free where it goes:\n" + output), std::string::npos);
}

// --open stops the same way and leaves no temporary file; --max-size takes
// sizes only.
TEST_F(FetchModeTest, OpenStopsAtTheSizeLimitAndSizesAreChecked) {
    const std::string tmp = home.File("tmp");
    home.Write("CORVANE.INI", "[files]\nTmpDir=" + tmp + "\n[Views]\ntext=/bin/true %f\n");
    ScriptedServer server({ReceiveUntil(), SendForever(std::string(4096, 'x'))});
    EXPECT_EQ(Corvane({"--open", Url(server.port(), "/0/x.txt"), "--max-size", "256K"}), 1);
    EXPECT_EQ(messages, "I'm Sorry but: The document is larger than the limit of 256K\n");
    EXPECT_EQ(DirectoryEntries(tmp), std::vector<std::string>{});

    for (const char* bad : {"", "x", "-1", "1.5G", "2T", "99999999999999999999"}) {
        EXPECT_EQ(Corvane({"--fetch", "gopher://h/9/x", "--output", output, "--max-size", bad}), 2)
            << bad;
        EXPECT_NE(messages.find("--max-size takes a number of bytes"), std::string::npos) << bad;
    }
    EXPECT_EQ(Corvane({"--list", "gopher://h/", "--max-size"}), 2);
}

// What curl gives for a text, with CR LF made LF and a last "." line left out.
std::string AsCurlTextWithoutDotLine(std::string text) {
    // Drops a CR only where an LF follows, so "a\r\nb\rc" becomes "a\nb\rc"; a CR inside a line or
    // at the very end is part of the text.
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    // The dot has to be a line of its own: "x\n.\n" is cut to "x\n", while "x.\n" stays because an
    // "x" stands before the dot. At most one such line goes, so ".\n.\n" keeps its first.
    for (const std::string& last : {std::string(".\n"), std::string(".")})
        if (lf == last || (lf.size() > last.size() &&
                           lf.compare(lf.size() - last.size(), last.size(), last) == 0 &&
                           lf[lf.size() - last.size() - 1] == '\n')) {
            lf.resize(lf.size() - last.size());
            break;
        }
    return lf;
}

// Every text of a small gopherspace (long lines, lines of 510 to 1023
// bytes, CRs inside lines, "." and dotted lines, no last line end), as
// pygopherd and gophernicus serve it: the asciiunix fetch is curl's bytes.
TEST_F(FetchModeTest, TextsMatchCurlOnRealServers) {
    if (RunLogged({"curl", "--version"}, home.File("c")) != 0)
        GTEST_SKIP() << "curl is not installed";
    const std::string root = std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/textspace";
    const char* const texts[] = {"lines.txt", "long.txt", "unix.txt", "noend.txt", "dotlast.txt"};
    PygopherdServer pygopherd(root);
    GophernicusServer gophernicus(root);
    ASSERT_TRUE(pygopherd.running());
    // Port 0 marks gophernicus as not available here; the loop passes over it, and pygopherd is
    // still compared.
    const std::pair<const char*, uint16_t> servers[] = {
        {"pygopherd", pygopherd.port()},
        {"gophernicus", gophernicus.missing().empty() ? gophernicus.port() : uint16_t{0}}};
    for (const auto& [name, port] : servers) {
        if (port == 0)
            continue;
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(name) + " " + text);
            const std::string url = Url(port, std::string("/0/") + text);
            ASSERT_EQ(RunLogged({"curl", "-s", "-o", home.File("curl"), url}, home.File("c")), 0);
            ASSERT_EQ(Corvane({"--fetch", url, "--output", output, "--transfer", "asciiunix"}), 0)
                << messages;
            EXPECT_EQ(ReadFile(output), AsCurlTextWithoutDotLine(ReadFile(home.File("curl"))));
        }
    }
    // Placed after the loop so that the pygopherd comparisons have run; a failure among them still
    // counts as a failure.
    if (!gophernicus.missing().empty())
        GTEST_SKIP() << "pygopherd only: " << gophernicus.missing();
}

} // namespace
} // namespace corvane::test
