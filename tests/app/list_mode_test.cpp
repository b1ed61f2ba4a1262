// corvane --list as scripts run it: the real program against pygopherd and
// scripted servers.
#include "support/pygopherd_server.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace corvane::test {
namespace {

using namespace std::string_literals;

class ListModeTest : public ::testing::Test {
protected:
    // Runs corvane with `args`; its exit status, with `out` and `err`.
    int Corvane(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outFile = home.File("out"), errFile = home.File("err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        out = home.Read("out");
        err = home.Read("err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static std::string Url(uint16_t port, const std::string& path) {
        return "gopher://127.0.0.1:" + std::to_string(port) + path;
    }

    TempHome home;
    std::string out, err;
};

TEST_F(ListModeTest, PygopherdRootAndGopherPlusDirectory) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    const std::string p = "\t127.0.0.1\t" + std::to_string(server.port()) + "\t";
    // The plain root listing carries "+" items, so it is fetched again with
    // attributes; the form's ASK block gives "?".
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1")}), 0) << err;
    EXPECT_EQ(out, "9\tdata\t/data.bin" + p +
                       "+\n"
                       "0\tform\t/form.txt" +
                       p +
                       "?\n"
                       "0\thello\t/hello.txt" +
                       p +
                       "+\n"
                       "1\tmap\t/map" +
                       p +
                       "+\n"
                       "1\tplus\t/plus" +
                       p +
                       "+\n"
                       "1\tsub\t/sub" +
                       p +
                       "+\n"
                       "1\tviewers\t/viewers" +
                       p + "+\n");
    EXPECT_EQ(err, "");

    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/plus")}), 0) << err;
    EXPECT_EQ(out, "0\tform\t/plus/form.txt" + p +
                       "?\n"
                       "0\tpaper\t/plus/paper.txt" +
                       p +
                       "+\n"
                       "i\tA short paper.\tfake\t(NULL)\t0\t+\n"
                       "i\tOn nothing at all.\tfake\t(NULL)\t0\t+\n");
}

TEST_F(ListModeTest, PlainListingWithoutRefetch) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    home.Write("CORVANE.INI", "[InitialConnection]\nFetchAttributes=0\n");
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/plus")}), 0) << err;
    const std::string p = "\t127.0.0.1\t" + std::to_string(server.port()) + "\t";
    // The plain listing marks every file "+", the ASK block is not seen.
    EXPECT_EQ(out, "0\tform\t/plus/form.txt" + p +
                       "+\n"
                       "0\tpaper\t/plus/paper.txt" +
                       p +
                       "+\n"
                       "i\tA short paper.\tfake\t(NULL)\t0\t\n"
                       "i\tOn nothing at all.\tfake\t(NULL)\t0\t\n");
}

TEST_F(ListModeTest, RefetchIsVisibleOnTheWire) {
    ScriptedServer server(std::vector<ServerScript>{
        Reply("0Doc\t/doc\th\t70\t+\r\niInfo\t\t\t0\r\n.\r\n"),
        Reply("+-1\r\n+INFO: 0Doc\t/doc\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n"
              "+INFO: iInfo\t\t\t0\r\n.\r\n")});
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/dir")}), 0) << err;
    ASSERT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Received(0), "/dir\r\n");
    EXPECT_EQ(server.Received(1), "/dir\t$\r\n");
    EXPECT_EQ(out, "0\tDoc\t/doc\th\t70\t+\ni\tInfo\t\t\t0\t\n");
}

TEST_F(ListModeTest, SearchWithWords) {
    ScriptedServer server(Reply("0Map \0one\t/maps/1\th\t70\r\n1More\t/m\th\t71\r\n.\r\n"s));
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/7/search%09maps%20of%20Europe")}), 0) << err;
    EXPECT_EQ(server.Received(0), "/search\tmaps of Europe\r\n");
    EXPECT_EQ(out, "0\tMap \0one\t/maps/1\th\t70\t\n1\tMore\t/m\th\t71\t\n"s);
}

TEST_F(ListModeTest, Failures) {
    ScriptedServer server(Reply(".\r\n"));
    // A search without words: the dialog is cancelled, nothing is sent.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/7/search")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "corvane: a search URL needs its words after %09\n");
    EXPECT_EQ(server.Connections(), 0);

    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/1/empty")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "I'm Sorry but: There seems to be no information in this directory\n");

    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/0/doc.txt")}), 1);
    EXPECT_EQ(err, "I'm Sorry but: Directory Item invalid alternative view\n");

    EXPECT_EQ(Corvane({"--list"}), 2);
    EXPECT_EQ(Corvane({"--list", "http://example.com/"}), 2);
}

} // namespace
} // namespace corvane::test
