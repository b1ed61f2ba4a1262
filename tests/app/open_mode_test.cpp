// corvane --open as a user runs it: the real program against pygopherd, with
// a viewer that records what it was given.
#include "support/pygopherd_server.h"
#include "support/scoped_env.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"
#include "support/viewer_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/time.h>
#include <thread>

namespace corvane::test {
namespace {

// Runs corvane with `args`, its output and messages sent to two files; the
// exit status.
int RunCorvane(std::vector<std::string> args, const std::string& out, const std::string& err) {
    // The program's path goes in front as the first argument; `args` is a copy, so the caller's
    // list is untouched.
    args.insert(args.begin(), CORVANE_BINARY);
    return RunProgram(args, ProgramOptions().Input("/dev/null").Output(out).Error(err));
}

// Each test gets its own home, pygopherd and a CORVANE.INI that sends text to the recording viewer
// and menus to the internal directory view. A test may overwrite CORVANE.INI before it starts the
// program.
class OpenModeTest : public ::testing::Test {
protected:
    OpenModeTest() {
        // The path travels in the environment because the viewer is started by corvane, not by the
        // test, and inherits it from there.
        setenv("CORVANE_TEST_RECORD", record.c_str(), 1);
        const std::string viewer = std::string("/bin/sh ") + CORVANE_TEST_SOURCE_DIR +
                                   "/fixtures/viewers/record_viewer.sh %f";
        home.Write("CORVANE.INI", "[files]\nTmpDir=" + tmp +
                                      "\n[Views]\napplication/gopher-menu=internal-directory\n"
                                      "text=" +
                                      viewer + "\n[TransferType]\ntext=asciiunix\n");
    }
    ~OpenModeTest() override { unsetenv("CORVANE_TEST_RECORD"); }

    // Returns the exit status and leaves the output in "out" and "err". Both names are reused by
    // the next call, so a test that needs an earlier output must read it first.
    int Open(const std::string& path, const char* mode = "--open") {
        return RunCorvane({mode, "gopher://127.0.0.1:" + std::to_string(server.port()) + path},
                          home.File("out"), home.File("err"));
    }

    // Members are initialised in the order declared: `record` and `tmp` are built from `home`, so
    // it has to stay first. The constructor's body runs after them all and can use their values.
    TempHome home;
    std::string record = home.File("record");
    std::string tmp = home.File("tmp");
    PygopherdServer server;
};

// The file outlives a viewer that ends at once (a launcher); a later start
// removes it once it is a day old.
TEST_F(OpenModeTest, DocumentGoesToItsViewerAndOutlivesIt) {
    ASSERT_TRUE(server.running());
    EXPECT_EQ(Open("/0/sub/inner.txt"), 0) << home.Read("err");
    EXPECT_EQ(home.Read("err"), "");
    const std::vector<std::string> fields = ReadRecord(record);
    ASSERT_EQ(fields.size(), 2u); // working directory, then the one argument
    EXPECT_EQ(fields[1], tmp + "/inner.txt");
    EXPECT_EQ(home.Read("record.content"), "A file in a subdirectory.\n");
    EXPECT_TRUE(FileExists(fields[1]));

    // utimes takes the access time, then the modification time. Both go back 172800 seconds, two
    // days, which is well past the one-day limit.
    const timeval old[2] = {{time(nullptr) - 2 * 86400, 0}, {time(nullptr) - 2 * 86400, 0}};
    ASSERT_EQ(utimes(fields[1].c_str(), old), 0);
    // Opening a different document is the later start: it has to remove the aged inner.txt while
    // keeping the hello.txt it has just saved.
    EXPECT_EQ(Open("/0/hello.txt"), 0) << home.Read("err");
    EXPECT_FALSE(FileExists(fields[1]));
    EXPECT_TRUE(FileExists(tmp + "/hello.txt"));
}

// A viewer reads nothing the user types to Corvane, and what it prints
// never mixes with Corvane's own output.
TEST_F(OpenModeTest, ViewersGetNoneOfTheProgramsStandardStreams) {
    ASSERT_TRUE(server.running());
    // This replaces the fixture's settings. The viewer's command has no %f here, so the file's
    // name is not asked for in its arguments.
    home.Write("CORVANE.INI", "[files]\nTmpDir=" + tmp + "\n[Views]\ntext=/bin/sh " +
                                  CORVANE_TEST_SOURCE_DIR + "/fixtures/viewers/noisy_viewer.sh\n");
    // The line is given to corvane as standard input; if the viewer inherited that stream, it
    // could read the text.
    home.Write("typed", "typed by the user\n");
    const std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/hello.txt";
    EXPECT_EQ(RunProgram({CORVANE_BINARY, "--open", url}, ProgramOptions()
                                                              .Input(home.File("typed"))
                                                              .Output(home.File("out"))
                                                              .Error(home.File("err"))),
              0);
    EXPECT_TRUE(FileExists(record)); // the viewer ran to its end
    EXPECT_EQ(home.Read("record"), "");
    EXPECT_EQ(home.Read("out"), "");
    EXPECT_EQ(home.Read("err"), "");
}

TEST_F(OpenModeTest, MenuIsPrintedAsWithList) {
    ASSERT_TRUE(server.running());
    // The listing is the reference for the second run, so a failure here ends the test. It is
    // copied out before --open writes to the same file.
    ASSERT_EQ(Open("/1/", "--list"), 0) << home.Read("err");
    const std::string listing = home.Read("out");
    // Without this check, two empty listings would compare equal and prove nothing.
    ASSERT_NE(listing.find("\tsub\t"), std::string::npos) << listing;
    EXPECT_EQ(Open("/1/"), 0) << home.Read("err");
    EXPECT_EQ(home.Read("out"), listing);
    // The menu's view type is set to internal-directory, so no outside viewer may have run.
    EXPECT_FALSE(FileExists(record));
}

TEST_F(OpenModeTest, FailuresAreReportedWithStatusOne) {
    ASSERT_TRUE(server.running());
    // Item type 9 has the view type "file", for which the fixture's [Views] has no entry, so the
    // failure comes from the missing viewer and not from the server.
    EXPECT_EQ(Open("/9/data.bin"), 1);
    EXPECT_EQ(home.Read("err"), "I'm Sorry but: No Viewer for view type:\nfile\n");
    // A missing address is a usage error with status 2, distinct from the 1 of an open that
    // failed.
    EXPECT_EQ(RunCorvane({"--open"}, home.File("out"), home.File("err")), 2);
    EXPECT_FALSE(FileExists(record));
    EXPECT_EQ(DirectoryEntries(tmp), std::vector<std::string>{});
}

// A web link ("URL:" or "/URL:") goes to the web browser, as the window
// sends it, and its gopher server is never asked; a gopher:// link opens in
// its place; another scheme is refused.
TEST(OpenModeWebLinks, RunTheWebBrowserAsTheWindowDoes) {
    TempHome home;
    const std::string record = home.File("record");
    setenv("CORVANE_TEST_RECORD", record.c_str(), 1);
    home.Write("CORVANE.INI", std::string("[Menus]\nWebBrowser=/bin/sh ") +
                                  CORVANE_TEST_SOURCE_DIR +
                                  "/fixtures/viewers/record_viewer.sh\n"
                                  "[Views]\napplication/gopher-menu=internal-directory\n");
    ScriptedServer linked(Reply("0Inside\t/in\t127.0.0.1\t70\r\n.\r\n"));
    ScriptedServer server(Reply("3Nothing here\t\terror.host\t1\r\n"));
    const std::string base = "gopher://127.0.0.1:" + std::to_string(server.port());
    const std::string inside = "gopher://127.0.0.1:" + std::to_string(linked.port()) + "/1/dir";
    // An empty `browsed` means that the browser must not run. The mailto case expects the subject
    // to be kept and the Attach field to be dropped: "?subject=Hi&Attach=/etc/passwd" reaches the
    // browser as "?subject=Hi".
    const struct {
        std::string url;
        int status;
        std::string browsed;
        std::string out;
        std::string err;
    } cases[] = {
        {base + "/hURL:https://example.org/a?b=1", 0, "https://example.org/a?b=1", "", ""},
        {base + "/h/URL:https://example.org/phlog/", 0, "https://example.org/phlog/", "", ""},
        {base + "/hURL:mailto:a@example.org?subject=Hi&Attach=/etc/passwd", 0,
         "mailto:a@example.org?subject=Hi", "", ""},
        {base + "/h/URL:" + inside, 0, "", "0\tInside\t/in\t127.0.0.1\t70\t\n", ""},
        {base + "/hURL:file:///etc/passwd", 1, "", "",
         "I'm Sorry but: This link uses the scheme file, which Corvane does not open\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A record left by the case before would look like a browser start in a case that expects
        // none. The result is ignored because there may be no file yet.
        unlink(record.c_str());
        EXPECT_EQ(RunCorvane({"--open", c.url}, home.File("out"), home.File("err")), c.status);
        EXPECT_EQ(home.Read("err"), c.err);
        EXPECT_EQ(home.Read("out"), c.out);
        const std::vector<std::string> fields = ReadRecord(record);
        if (c.browsed.empty()) {
            EXPECT_TRUE(fields.empty());
        } else {
            // As with a viewer, the first field is the working directory and the second is the
            // single argument, here the address.
            ASSERT_EQ(fields.size(), 2u);
            EXPECT_EQ(fields[1], c.browsed);
        }
    }
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(linked.Connections(), 1);
    unsetenv("CORVANE_TEST_RECORD");
}

// SIGTERM and SIGHUP stop a transfer at once and leave no document in the
// temporary directory; one that comes while --open waits for its viewer
// ends the wait (the file stays for the viewer).
TEST(OpenModeSignals, EndTheTransferAndTheWait) {
    // Polls every 10 ms for up to ten seconds. The condition is tested once more at the end, so
    // one that comes true during the last sleep still counts.
    const auto appears = [](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempHome home;
        const std::string tmp = home.File("tmp");
        const std::string gate = home.File("gate");
        // The gate is a file that does not exist yet; the holding viewer stays until the test
        // creates it at the end of the round.
        ScopedEnv gateEnv("CORVANE_TEST_GATE", gate.c_str());
        home.Write("CORVANE.INI", "[files]\nTmpDir=" + tmp + "\n[Views]\ntext=/bin/sh " +
                                      CORVANE_TEST_SOURCE_DIR +
                                      "/fixtures/viewers/hold_viewer.sh %f\n"
                                      "[TransferType]\ntext=binary\n");
        // Returned through a pointer so that `corvane` can be given a second program later in the
        // round. Both runs share the home, and with it the temporary directory and the output
        // files.
        const auto start = [&](uint16_t port) {
            return std::make_unique<Program>(
                std::vector<std::string>{CORVANE_BINARY, "--open",
                                         "gopher://127.0.0.1:" + std::to_string(port) +
                                             "/0/doc.txt"},
                ProgramOptions()
                    .Input("/dev/null")
                    .Output(home.File("out"))
                    .Error(home.File("err")));
        };

        // A piece every 40 ms for four seconds.
        ScriptedServer slow(Reply(std::string(100 * 1024, 'x'), 1024, 40));
        // 100 pieces of 1024 bytes, 40 ms apart. The signal comes about 300 ms after the file
        // appears, so more than three seconds of transfer should remain, longer than the two
        // seconds Wait allows. A program that first finished the transfer would therefore fail.
        auto corvane = start(slow.port());
        ASSERT_TRUE(appears([&] { return FileExists(tmp + "/doc.txt"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a few pieces arrive
        corvane->Signal(signal);
        EXPECT_EQ(corvane->Wait(std::chrono::seconds(2)), 1);
        // The same run had created doc.txt, as the wait above showed, so an empty directory means
        // that the partial file was removed.
        EXPECT_EQ(DirectoryEntries(tmp), std::vector<std::string>{});

        ScriptedServer quick(Reply("a short text"));
        corvane = start(quick.port());
        // The server must be done before the signal is sent; otherwise it could hit the transfer
        // again and not the wait for the viewer.
        ASSERT_TRUE(quick.WaitForFinished(1));
        ASSERT_TRUE(appears([&] { return FileExists(tmp + "/doc.txt"); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the viewer runs
        corvane->Signal(signal);
        EXPECT_EQ(corvane->Wait(std::chrono::seconds(2)), 1);
        // The status is 1 as for the broken transfer, but this document is complete and must still
        // be there for the viewer that has it open.
        EXPECT_EQ(home.Read("tmp/doc.txt"), "a short text");
        home.Write("gate", ""); // the viewer ends
    }
}

// --fetch without --transfer takes the TransferType of the item's view type.
TEST_F(OpenModeTest, FetchTakesTheTransferTypeOfTheViewType) {
    ASSERT_TRUE(server.running());
    const std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/0/hello.txt";
    // The two dots alone on a line and the line starting with two dots are expected unchanged, so
    // a transfer that strips a leading dot fails here.
    const std::string unix = "First line of the fixture text.\n..\n..not a lone pair of dots\n"
                             "A line with a tab\there.\n\nLast line.\n";
    // The ascii form differs just in its line ends: "a\nb" becomes "a\r\nb".
    std::string dos;
    for (char c : unix)
        dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // In the last case [Ext] gives txt the view type "mine". Its ascii must win over
    // text=asciiunix, which shows that the type is looked up by the view type and not by the item
    // type 0 alone.
    const std::pair<const char*, std::string> cases[] = {
        {"[TransferType]\ntext=asciiunix\n", unix},
        {"[TransferType]\ntext=ascii\n", dos},
        {"[Ext]\nmine=txt\n[TransferType]\nmine=ascii\ntext=asciiunix\n", dos},
    };
    for (const auto& [ini, expected] : cases) {
        home.Write("CORVANE.INI", ini);
        // A failed run ends the test, so the document of the case before is not compared in its
        // place.
        ASSERT_EQ(RunCorvane({"--fetch", url, "--output", home.File("doc")}, home.File("out"),
                             home.File("err")),
                  0)
            << home.Read("err");
        EXPECT_EQ(home.Read("doc"), expected) << ini;
    }
}

} // namespace
} // namespace corvane::test
