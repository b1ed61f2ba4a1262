// corvane --list as scripts run it: the real program against pygopherd and
// scripted servers.
#include "support/pygopherd_server.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace corvane::test {
namespace {

using namespace std::string_literals;

// Runs the built program with --list and compares its output byte for byte: one line for each
// item, with type, title, selector, host, port and a last field of "+", "?" or nothing, parted by
// tabs. Real servers give whole listings, while scripted ones also show which requests were sent.
// Output goes to a file or to a pseudo-terminal, because control bytes are treated differently
// there. Status 1 stands for a listing that failed and 2 for a refused command line.
class ListModeTest : public ::testing::Test {
protected:
    // Runs corvane with `args`; its exit status, with `out` and `err`.
    int Corvane(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        const int status =
            RunProgram(args, ProgramOptions().Output(home.File("out")).Error(home.File("err")));
        // With a negative status `out` and `err` keep the text of the run before, so a test has to
        // check the status first.
        if (status < 0)
            return status;
        out = home.Read("out");
        err = home.Read("err");
        return status;
    }
    // Runs corvane with its standard output on a terminal; what it printed.
    std::string CorvaneOnTerminal(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        int master = -1, slave = -1;
        termios raw{};
        cfmakeraw(&raw); // no CR added before each line feed
        if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
            return "no terminal";
        // Keeps the started program from inheriting the master side; the slave stays inheritable
        // because it becomes its output.
        fcntl(master, F_SETFD, FD_CLOEXEC);
        Program corvane(args, ProgramOptions().OutputTo(slave));
        // While this copy of the slave is open, the master never reports the end of output, and
        // the loop below would stop only through its 10 second limit.
        close(slave);
        std::string printed;
        char buffer[4096];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                break;
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break; // EIO once the program has closed its side
            printed.append(buffer, static_cast<size_t>(n));
        }
        close(master);
        // Waited for only after reading: a terminal holds a limited amount of unread output, and a
        // program blocked on writing would never end.
        corvane.Wait();
        return printed;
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
    // The host and port fields are the same for every item the server itself offers; just the mark
    // after them differs.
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

    // The text lines end in "+" here because they come from the attribute listing; in the plain
    // listing of the next test their last field is empty.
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
    // Has to be written before the program starts. With 0 the "+" items no longer cause a second
    // request, so the first listing is printed as it came.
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
    // One script for each connection, in order. The "+" on Doc in the first reply is what sets off
    // the second request. The second reply opens with "+-1", the Gopher+ header for data that ends
    // with a line holding a single dot.
    ScriptedServer server(std::vector<ServerScript>{
        Reply("0Doc\t/doc\th\t70\t+\r\niInfo\t\t\t0\r\n.\r\n"),
        Reply("+-1\r\n+INFO: 0Doc\t/doc\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n"
              "+INFO: iInfo\t\t\t0\r\n.\r\n")});
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/dir")}), 0) << err;
    ASSERT_EQ(server.Connections(), 2);
    // The same selector is sent both times; the tab and "$" added to the second request ask for
    // the attributes of the directory's items.
    EXPECT_EQ(server.Received(0), "/dir\r\n");
    EXPECT_EQ(server.Received(1), "/dir\t$\r\n");
    EXPECT_EQ(out, "0\tDoc\t/doc\th\t70\t+\ni\tInfo\t\t\t0\t\n");
}

TEST_F(ListModeTest, SearchWithWords) {
    // The s suffix keeps the NUL inside the title; as a plain C string the reply would end after
    // "Map ".
    ScriptedServer server(Reply("0Map \0one\t/maps/1\th\t70\r\n1More\t/m\th\t71\r\n.\r\n"s));
    // %09 decodes to the tab between selector and search words and %20 to a blank, so the server
    // gets "/search", a tab and "maps of Europe".
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/7/search%09maps%20of%20Europe")}), 0) << err;
    EXPECT_EQ(server.Received(0), "/search\tmaps of Europe\r\n");
    EXPECT_EQ(out, "0\tMap \0one\t/maps/1\th\t70\t\n1\tMore\t/m\th\t71\t\n"s);
}

TEST_F(ListModeTest, ControlBytesAreEscapedOnlyOnATerminal) {
    // The literal is split before "2J" because a hex escape takes every hex digit that follows it,
    // and \x9b2 would be one escape.
    const std::string menu = "0Title\x1b]0;owned\x07 caf\xc3\xa9\t/s\x9b"
                             "2J\th\t70\r\n.\r\n";
    ScriptedServer server(Reply(menu));
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/")}), 0) << err;
    EXPECT_EQ(out, "0\tTitle\x1b]0;owned\x07 caf\xc3\xa9\t/s\x9b"
                   "2J\th\t70\t\n");
    // The tabs between the fields and the line end stay real on a terminal too; only controls
    // inside the fields become visible text.
    EXPECT_EQ(CorvaneOnTerminal({"--list", Url(server.port(), "/1/")}),
              "0\tTitle\\x1B]0;owned\\x07 caf\xc3\xa9\t/s\\x9B2J\th\t70\t\n");
}

TEST_F(ListModeTest, AnIpv6LiteralReachesAServerOnIpv6Only) {
    ScriptedServer server(Reply("0Doc\t/doc\t::1\t70\r\n.\r\n"), Loopback::Ipv6);
    const std::string url = "gopher://[::1]:" + std::to_string(server.port()) + "/1/dir";
    ASSERT_EQ(Corvane({"--list", url}), 0) << err;
    EXPECT_EQ(server.Received(0), "/dir\r\n");
    EXPECT_EQ(out, "0\tDoc\t/doc\t::1\t70\t\n");
}

TEST_F(ListModeTest, AUrlThatWouldAddARequestLineIsRefused) {
    ScriptedServer server(Reply("iSMUGGLED\t\t\t0\r\n.\r\n"));
    // Decoded, %0D%0A would end the request line after "foo" and send the rest as a second line.
    // The count of 0 connections shows that the URL is refused before anything is sent.
    const std::string url = Url(server.port(), "/1foo%0D%0ASMUGGLED%20LINE");
    EXPECT_EQ(Corvane({"--list", url}), 2);
    EXPECT_EQ(err, "corvane: line break (%0D or %0A) in the URL's selector or search words: " +
                       url + "\nUsage: corvane --list URL\n");
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(ListModeTest, Failures) {
    ScriptedServer server(Reply(".\r\n"));
    // A search without words: the dialog is cancelled, nothing is sent.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/7/search")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "corvane: a search URL needs its words after %09\n");
    // Checked before the next runs, which do connect to this server and would raise the count.
    EXPECT_EQ(server.Connections(), 0);

    // The reply is just the closing dot line, so the request succeeds but yields no items, and
    // that counts as a failure.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/1/empty")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "I'm Sorry but: There seems to be no information in this directory\n");

    // Type 0 names a text document, which --list does not print as a menu.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/0/doc.txt")}), 1);
    EXPECT_EQ(err, "I'm Sorry but: Directory Item invalid alternative view\n");

    EXPECT_EQ(Corvane({"--list"}), 2);
    EXPECT_EQ(Corvane({"--list", "http://example.com/"}), 2);
}

} // namespace
} // namespace corvane::test
