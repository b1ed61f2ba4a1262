// corvane --list as scripts run it: the real program against pygopherd and
// scripted servers.
#include "browser/menu_lines.h"
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/item_images.h"
#include "support/pygopherd_server.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <set>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace corvane::test {
namespace {

using namespace std::string_literals;

// Runs the real binary against a fresh TempHome for each test. Settings go into that directory
// before the run, and the program's output and messages come back through files in it. `out` and
// `err` describe the latest run only, so a test checks them before it calls Corvane again.
class ListModeTest : public ::testing::Test {
protected:
    // Runs corvane with `args`; its exit status, with `out` and `err`.
    int Corvane(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        const int status =
            RunProgram(args, ProgramOptions().Output(home.File("out")).Error(home.File("err")));
        // A negative status returns before the files are read, so `out` and `err` still hold the
        // text of the run before.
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
        // The test reads from the master side while the program gets the slave as its standard
        // output, so the program sees a terminal there instead of the file that Corvane uses.
        if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0)
            return "no terminal";
        // The spawned program should hold only its own side of the terminal, so the master is
        // closed when it is executed.
        fcntl(master, F_SETFD, FD_CLOEXEC);
        Program corvane(args, ProgramOptions().OutputTo(slave));
        // The test's copy of the slave has to go once the program has its own. While any copy
        // stays open, read on the master reports no end, and the loop below would run into its ten
        // second limit.
        close(slave);
        std::string printed;
        char buffer[4096];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            // Ten seconds without output, or a failed poll, end the reading. What was printed up
            // to then is returned, and the caller's comparison shows what is absent.
            if (poll(&p, 1, 10000) <= 0)
                break;
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break; // EIO once the program has closed its side
            printed.append(buffer, static_cast<size_t>(n));
        }
        // Closed before the wait, so that a program still writing after a timeout gets an error
        // instead of blocking on a full terminal.
        close(master);
        corvane.Wait();
        return printed;
    }
    // `path` starts with a slash and the item type, then the selector: "/1/dir" asks for a
    // directory and puts "/dir" on the wire.
    static std::string Url(uint16_t port, const std::string& path) {
        return "gopher://127.0.0.1:" + std::to_string(port) + path;
    }

    TempHome home;
    std::string out, err;
};

TEST_F(ListModeTest, PygopherdRootAndGopherPlusDirectory) {
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    // `p` is the host and port columns with the tabs around them. An expected line therefore reads
    // type, name, selector, `p`, and last the Gopher+ mark.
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
    // The two text lines end in "+" because they come from the attribute reply. The same directory
    // read without the second request leaves that column empty, as PlainListingWithoutRefetch
    // shows.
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
    // FetchAttributes=0 turns off the second request, so the output can only hold what the plain
    // listing says. The form therefore keeps its "+" instead of becoming "?".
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
    // The replies are used in the order of the connections: first a plain listing whose "+" item
    // sets off the second request, then the attribute blocks. In Gopher+ the "+-1" header
    // announces data that ends with a lone dot, not after a counted length.
    ScriptedServer server(std::vector<ServerScript>{
        Reply("0Doc\t/doc\th\t70\t+\r\niInfo\t\t\t0\r\n.\r\n"),
        Reply("+-1\r\n+INFO: 0Doc\t/doc\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n"
              "+INFO: iInfo\t\t\t0\r\n.\r\n")});
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/dir")}), 0) << err;
    // Asserted before the requests are looked at, since there is no second request to compare
    // unless the program connected twice.
    ASSERT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Received(0), "/dir\r\n");
    // The tab and "$" after the selector ask a Gopher+ server for the attributes of the whole
    // directory.
    EXPECT_EQ(server.Received(1), "/dir\t$\r\n");
    EXPECT_EQ(out, "0\tDoc\t/doc\th\t70\t+\ni\tInfo\t\t\t0\t\n");
}

// A Gopher+ menu with languages, sizes, abstracts and ASK blocks prints as
// the fixture says, with the shipped refetch.
TEST_F(ListModeTest, GopherPlusMenuPrintsAsBefore) {
    const std::string fixtures = std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/plusmenu/";
    // The expected list belongs to the fixture's own settings, so both have to be changed
    // together.
    home.Write("CORVANE.INI", ReadFile(fixtures + "CORVANE.INI"));
    ScriptedServer server(std::vector<ServerScript>{Reply(ReadFile(fixtures + "plain.txt")),
                                                    Reply(ReadFile(fixtures + "attributes.txt"))});
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/dir")}), 0) << err;
    ASSERT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Received(1), "/dir\t$\r\n");
    EXPECT_EQ(out, ReadFile(fixtures + "list.txt"));
    EXPECT_EQ(err, "");
}

TEST_F(ListModeTest, SearchWithWords) {
    // The `s` suffix keeps the NUL inside the name. A plain literal would end there and the server
    // would send only "0Map ". The expected output needs the suffix for the same reason.
    ScriptedServer server(Reply("0Map \0one\t/maps/1\th\t70\r\n1More\t/m\th\t71\r\n.\r\n"s));
    // %09 becomes the tab between selector and search words, and each %20 becomes a space, so the
    // request is one line with two fields.
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/7/search%09maps%20of%20Europe")}), 0) << err;
    EXPECT_EQ(server.Received(0), "/search\tmaps of Europe\r\n");
    EXPECT_EQ(out, "0\tMap \0one\t/maps/1\th\t70\t\n1\tMore\t/m\th\t71\t\n"s);
}

TEST_F(ListModeTest, ControlBytesAreEscapedOnlyOnATerminal) {
    // The literal is split after \x9b because a hex escape takes every hex digit that follows, and
    // the "2" of "2J" would become part of it. The menu holds three control bytes, ESC, BEL and
    // 0x9B, beside an accented letter in UTF-8.
    const std::string menu = "0Title\x1b]0;owned\x07 caf\xc3\xa9\t/s\x9b"
                             "2J\th\t70\r\n.\r\n";
    ScriptedServer server(Reply(menu));
    ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/")}), 0) << err;
    EXPECT_EQ(out, "0\tTitle\x1b]0;owned\x07 caf\xc3\xa9\t/s\x9b"
                   "2J\th\t70\t\n");
    // The same menu on a terminal: each control byte is spelled out, so ESC prints as the four
    // characters \x1B, while the two bytes of the accented letter pass unchanged. Scripts that
    // read a file or pipe depend on the raw bytes checked above.
    EXPECT_EQ(CorvaneOnTerminal({"--list", Url(server.port(), "/1/")}),
              "0\tTitle\\x1B]0;owned\\x07 caf\xc3\xa9\t/s\\x9B2J\th\t70\t\n");
}

TEST_F(ListModeTest, AnIpv6LiteralReachesAServerOnIpv6Only) {
    ScriptedServer server(Reply("0Doc\t/doc\t::1\t70\r\n.\r\n"), Loopback::Ipv6);
    // The brackets keep the colons of the address apart from the one before the port. They belong
    // to the URL only: the host column of a listing has the bare ::1.
    const std::string url = "gopher://[::1]:" + std::to_string(server.port()) + "/1/dir";
    ASSERT_EQ(Corvane({"--list", url}), 0) << err;
    EXPECT_EQ(server.Received(0), "/dir\r\n");
    EXPECT_EQ(out, "0\tDoc\t/doc\t::1\t70\t\n");
}

TEST_F(ListModeTest, AUrlThatWouldAddARequestLineIsRefused) {
    ScriptedServer server(Reply("iSMUGGLED\t\t\t0\r\n.\r\n"));
    // Decoded, %0D%0A would end the request after "foo" and send "SMUGGLED LINE" as a line of its
    // own.
    const std::string url = Url(server.port(), "/1foo%0D%0ASMUGGLED%20LINE");
    EXPECT_EQ(Corvane({"--list", url}), 2);
    EXPECT_EQ(err, "corvane: line break (%0D or %0A) in the URL's selector or search words: " +
                       url + "\nUsage: corvane --list URL\n");
    // The refusal has to come before connecting. The server would have answered, so a count of
    // zero shows that nothing reached it.
    EXPECT_EQ(server.Connections(), 0);
}

// How the window draws one line of a menu.
struct Drawn {
    LineKind kind;
    // nullptr for text lines, whose icon and tag are not compared.
    ImageRef icon;
    const char* tag;
    std::string name;
};

// Adds whole pieces only and never goes past `bytes`, so a multibyte character is not split: a 3
// byte piece and 150 bytes give 50 characters. `piece` must not be empty, or the loop would not
// end.
std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

// Odd listing lines from real gopherspace: what --list prints for each, and
// what the window draws of the same menu.
TEST_F(ListModeTest, OddListingLinesAsListedAndDrawn) {
    const std::string name150 = Repeated("\xe4\xb8\xad", 150);      // U+4E2D, 150 bytes
    const std::string braille1200 = Repeated("\xe2\xa3\xbf", 1200); // U+28FF
    const std::string braille999 = braille1200.substr(0, 999);      // 333 whole characters
    // `listing` leaves out the closing "." line, which the loop adds. `listed` is the exact
    // standard output, and `drawn` has one entry for each menu line, in order, text lines
    // included.
    const struct {
        const char* what;
        std::string listing;
        std::string listed;
        std::vector<Drawn> drawn;
    } cases[] = {
        {"a tab type byte keeps the fields in place",
         "\t\t/archive/physics-faq/\t127.0.0.1\t7106\r\n",
         // The type byte, then the empty name.
         "\t\t\t/archive/physics-faq/\t127.0.0.1\t7106\t\n",
         {{LineKind::Info, nullptr, "", ""}}},
        {"a UTF-8 name of 150 bytes",
         "0" + name150 + "\t/t\th\t70\r\n",
         "0\t" + name150 + "\t/t\th\t70\t\n",
         {{LineKind::Item, kImageText, "<txt> ", name150}}},
        {"a braille info line of 1 200 bytes, cut on a character",
         "i" + braille1200 + "\t\th\t70\r\n",
         "i\t" + braille999 + "\t\th\t70\t\n",
         {{LineKind::Info, nullptr, "", braille999}}},
        {"web links URL: and /URL:",
         "hSite\tURL:https://example.org/\th\t70\r\nhPhlog\t/URL:https://example.org/p/\th\t70\r\n",
         "h\tSite\tURL:https://example.org/\th\t70\t\nh\tPhlog\t/URL:https://example.org/p/"
         "\th\t70\t\n",
         {{LineKind::Item, kImageWebLink, "<?} ", "Site"},
          {LineKind::Item, kImageWebLink, "<?} ", "Phlog"}}},
        {"a document",
         "dPaper\t/papers/a.pdf\th\t70\r\n",
         "d\tPaper\t/papers/a.pdf\th\t70\t\n",
         {{LineKind::Item, kImageText, "<doc> ", "Paper"}}},
        {"+ lines take the kind above them",
         "1Docs\t/docs\th\t70\r\n+Docs\t/docs\tmirror\t7070\r\n",
         "1\tDocs\t/docs\th\t70\t\n1\tDocs\t/docs\tmirror\t7070\t\n",
         {{LineKind::Item, kImageDirectory, ">>> ", "Docs"},
          {LineKind::Item, kImageDirectory, ">>> ", "Docs"}}},
        {"text lines between do not count as the item above",
         "1Docs\t/docs\th\t70\r\niA mirror:\t\th\t70\r\n+Docs\t/docs\tmirror\t7070\r\n",
         "1\tDocs\t/docs\th\t70\t\ni\tA mirror:\t\th\t70\t\n1\tDocs\t/docs\tmirror\t7070\t\n",
         {{LineKind::Item, kImageDirectory, ">>> ", "Docs"},
          {LineKind::Info, nullptr, "", "A mirror:"},
          {LineKind::Item, kImageDirectory, ">>> ", "Docs"}}},
        {"a + line with nothing above",
         "+Lone\t/l\th\t70\r\n",
         "+\tLone\t/l\th\t70\t\n",
         {{LineKind::Item, kImageUnknown, "<?} ", "Lone"}}},
        {"port 99999 is no port",
         "0Far\t/far\t127.0.0.1\t99999\r\n",
         "0\tFar\t/far\t127.0.0.1\t0\t\n",
         {{LineKind::Item, kImageText, "<txt> ", "Far"}}},
    };
    // Collects the message boxes in `boxes` instead of showing them, so the loop can check that
    // odd lines raise none.
    ScriptedDesktop desktop;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One reply is for the program and one for the fetch made inside this test. No listing
        // here has a "+" in its last column, so the program makes no attribute request that would
        // use up the second reply.
        ScriptedServer server({Reply(c.listing + ".\r\n"), Reply(c.listing + ".\r\n")});
        ASSERT_EQ(Corvane({"--list", Url(server.port(), "/1/m")}), 0) << err;
        EXPECT_EQ(out, c.listed);
        EXPECT_EQ(err, "");

        CGopherSetup settings;
        // Keeps the fetch inside the test to a single connection, which the count at the end of
        // the loop relies on.
        settings.FetchAttributes = 0;
        CGopherDirItem source("M", server.port(), "127.0.0.1", "/m");
        std::unique_ptr<CGopherMenu> menu =
            source.FetchMenu(settings, "application/gopher-menu", "", false);
        ASSERT_TRUE(menu);
        // Asserted, because the loop below uses the positions of `drawn` as positions in the menu.
        ASSERT_EQ(menu->Count(), static_cast<int>(c.drawn.size()));
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            const MenuLine line = LineOf(*menu, static_cast<int>(i));
            EXPECT_EQ(line.kind, c.drawn[i].kind) << i;
            if (line.kind == LineKind::Item) {
                ASSERT_NE(line.icon, nullptr) << i;
                EXPECT_STREQ(line.icon, c.drawn[i].icon) << i;
                EXPECT_STREQ(line.tag, c.drawn[i].tag) << i;
            }
            // Compared for text lines too, so the braille line must be cut to the same 999 bytes
            // in the window as in --list.
            EXPECT_EQ(line.fields.displayName, c.drawn[i].name) << i;
        }
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(server.Connections(), 2);
    }
}

// A listed item whose port is outside 1 to 65535 opens nothing, with a box.
TEST_F(ListModeTest, AnItemWithPort99999OpensNothing) {
    ScriptedServer server(Reply("0Far\t/far\t127.0.0.1\t99999\r\n.\r\n"));
    ScriptedDesktop desktop;
    CGopherSetup settings;
    settings.FetchAttributes = 0;
    CGopherDirItem source("M", server.port(), "127.0.0.1", "/m");
    std::unique_ptr<CGopherMenu> menu =
        source.FetchMenu(settings, "application/gopher-menu", "", false);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Count(), 1);
    // The bad port does not drop the line from the menu. It is refused only when the item is
    // opened, which gives nullptr and one box naming the host.
    EXPECT_EQ(menu->At(0)->OpenItem(settings, -1), nullptr);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text,
              "The port given for 127.0.0.1 is not a port between 1 and 65535\nNothing was opened");
    // The one connection is the menu fetch; opening the item added none.
    EXPECT_EQ(server.Connections(), 1);
}

// The entry texts of a menu as `lynx -dump` draws it: the lines after the
// "Gopher Menu" heading, without the kind prefix ("(FILE) ", " (DIR) ") or
// the indent of text lines, blank lines left out.
std::vector<std::string> LynxEntries(const std::string& dump) {
    std::vector<std::string> entries;
    bool heading = false;
    size_t at = 0;
    while (at < dump.size()) {
        size_t end = dump.find('\n', at);
        if (end == std::string::npos)
            end = dump.size();
        std::string line = dump.substr(at, end - at);
        at = end + 1;
        // lynx may pad its lines. The names from --list are trimmed in the same way before the two
        // are compared.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line.empty())
            continue;
        // Everything up to and including the heading line is dropped, so a dump without that
        // heading gives no entries.
        if (!heading) {
            heading = line.find("Gopher Menu") != std::string::npos;
            continue;
        }
        // Always finds a character: a line of spaces only was emptied by the trimming and skipped.
        const size_t open = line.find_first_not_of(' ');
        const size_t close = line.find(") ", open);
        // Text lines are indented by seven columns, the width of a kind prefix. Cutting at 7 and
        // not at `open` keeps the spaces that belong to the text: nine spaces and "x" give two
        // spaces and "x". For " (DIR) docs", `open` is 1 and `close` is 5, so the entry starts at
        // 7 with "docs".
        if (open >= 7)
            entries.push_back(line.substr(7));
        else if (line[open] == '(' && close != std::string::npos)
            entries.push_back(line.substr(close + 2));
        else
            entries.push_back(line);
    }
    return entries;
}

// Every menu of the fixture gopherspace, found from its root, keeps in
// --list every entry lynx shows, with its whole text (the phlog menu holds
// long UTF-8 text lines and a braille plot).
TEST_F(ListModeTest, EveryFixtureMenuKeepsWhatLynxShows) {
    if (RunProgram({"lynx", "-version"}, ProgramOptions().Output("/dev/null").Error("/dev/null")) !=
        0)
        GTEST_SKIP() << "lynx is not installed";
    PygopherdServer server;
    ASSERT_TRUE(server.running());
    const std::string port = std::to_string(server.port());
    // A queue of selectors that grows while it is worked through. The loop goes by index because
    // push_back may move the elements, which would break iterators. `seen` keeps menus that link
    // to each other from being read twice.
    std::vector<std::string> menus{"/"};
    std::set<std::string> seen{"/"};
    bool sawLongLine = false;
    for (size_t i = 0; i < menus.size(); ++i) {
        const std::string url = Url(server.port(), "/1" + menus[i]);
        SCOPED_TRACE(url);
        ASSERT_EQ(Corvane({"--list", url}), 0) << err;
        std::vector<std::string> names;
        size_t at = 0;
        while (at < out.size()) {
            const size_t end = out.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            std::vector<std::string> fields;
            size_t from = at;
            // Stops at the line's end: a tab found on a later line is past `end`, and so is npos
            // when no tab is left. The last column is added after the loop because no tab follows
            // it.
            for (size_t tab; (tab = out.find('\t', from)) < end; from = tab + 1)
                fields.push_back(out.substr(from, tab - from));
            fields.push_back(out.substr(from, end - from));
            at = end + 1;
            // Type, name, selector, host, port and Gopher+ mark. A tab let through inside a name
            // would shift the columns and fail here, before they are used by position.
            ASSERT_EQ(fields.size(), 6u);
            std::string name = fields[1];
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            // Blank names are left out because LynxEntries leaves out blank lines.
            if (!name.empty())
                names.push_back(name);
            sawLongLine = sawLongLine || name.size() > 180;
            // Follows only directories on this server, so the walk stays within the fixture.
            // insert().second is true the first time a selector is met, which queues it once.
            if (fields[0] == "1" && fields[3] == "127.0.0.1" && fields[4] == port &&
                seen.insert(fields[2]).second)
                menus.push_back(fields[2]);
        }
        // The width keeps lynx from wrapping long lines into several entries, and -nolist leaves
        // out the list of link addresses it would print after the menu. Both character sets are
        // UTF-8 so that the names can be compared byte for byte.
        ASSERT_EQ(RunProgram({"lynx", "-dump", "-nolist", "-width=1024", "-display_charset=utf-8",
                              "-assume_charset=utf-8", url},
                             ProgramOptions().Output(home.File("lynx")).Error("/dev/null")),
                  0);
        EXPECT_EQ(names, LynxEntries(home.Read("lynx")));
    }
    // These last checks guard the test itself: a walk that ended early, or a fixture without its
    // long lines, would otherwise pass with little compared.
    EXPECT_GE(menus.size(), 6u);
    EXPECT_NE(seen.count("/map/phlog"), 0u);
    EXPECT_TRUE(sawLongLine);
}

TEST_F(ListModeTest, Failures) {
    ScriptedServer server(Reply(".\r\n"));
    // A search without words: the dialog is cancelled, nothing is sent.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/7/search")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "corvane: a search URL needs its words after %09\n");
    // Checked here because the runs below do connect to this server.
    EXPECT_EQ(server.Connections(), 0);

    // The reply is only the closing dot, so the request succeeds but there is nothing to list.
    // That counts as a failure with status 1, not as an empty success.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/1/empty")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "I'm Sorry but: There seems to be no information in this directory\n");

    // Type 0 is a document, not a menu, so --list refuses to show it.
    EXPECT_EQ(Corvane({"--list", Url(server.port(), "/0/doc.txt")}), 1);
    EXPECT_EQ(err, "I'm Sorry but: Directory Item invalid alternative view\n");

    // Status 2 stands for a command line that cannot be used, here without a URL or with one that
    // is not gopher. The failures above, met while carrying out a well-formed command, give 1.
    EXPECT_EQ(Corvane({"--list"}), 2);
    EXPECT_EQ(Corvane({"--list", "http://example.com/"}), 2);
}

} // namespace
} // namespace corvane::test
