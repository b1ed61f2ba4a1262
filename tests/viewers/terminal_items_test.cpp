/*
 * Opens telnet, tn3270 and phone book items and checks the program started for them and the
 * message boxes shown. The ini file gives each view type a recording command. Open runs an item,
 * waits for the program to end and returns its record: the working directory first, then the
 * arguments. Boxes pile up in desktop.boxes over several calls of Open, so a test that counts them
 * for each case clears them first.
 */
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "viewers/launched_viewers.h"
#include "viewers/terminal_items.h"
#include "viewers_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvane {
namespace {

using test::FileExists;
using test::ReadRecord;

// Host names are looked up in a hosts file of the test only: DNS with no
// name server configured goes straight to it.
class TerminalItemsTest : public test::ViewersTest {
protected:
    TerminalItemsTest() {
        home.Write("hosts", "127.0.0.5 telnet.example.org\n127.0.0.6 cso.example.org\n"
                            "2001:db8::23 v6.example.org\n");
        setenv("CORVANE_HOSTS_FILE", home.File("hosts").c_str(), 1);
        // The templates differ so that a record tells which view type was used: -3 marks tn3270,
        // and %s occurs only for cso. Only telnet has a [Dir] entry; the other two start in the
        // directory of the test program.
        WriteIni("[Views]\nterminal/telnet=" + RecordCommand("%i %p %h") + "\nterminal/tn3270=" +
                 RecordCommand("-3 %i %p") + "\napplication/cso=" + RecordCommand("%i %s") +
                 "\n[Dir]\nterminal/telnet=" + home.path() + "\n");
    }
    // The variable belongs to the whole process and would otherwise send later tests to this
    // test's hosts file.
    ~TerminalItemsTest() override { unsetenv("CORVANE_HOSTS_FILE"); }

    std::vector<std::string> Open(CGopherItem& item, bool copyMode = false) {
        CGopherSetup settings;
        settings.NetworkFlags = NetUseDns;
        settings.ResolvPath = home.File("RESOLV.CF"); // none there
        settings.TmpDir = tmpDir;
        settings.CopyMode = copyMode ? 1 : 0;
        // Without this, an item that starts nothing would seem to have run, because the record of
        // an earlier call would be read again.
        unlink(record.c_str());
        EXPECT_EQ(item.OpenItem(settings, -1), nullptr);
        // The program runs as a process of its own, so its record is complete only once it has
        // ended.
        WaitForLaunchedViewers();
        EXPECT_TRUE(LaunchedViewerList().empty());
        return ReadRecord(record);
    }
};

TEST_F(TerminalItemsTest, TelnetStartsWithAddressAfterLoginHint) {
    // The selector "guest" becomes the login hint in the box. It isn't passed to the program, as
    // the template has no %s.
    CGopherTelnetItem item("Library", 2323, "telnet.example.org", "guest");
    EXPECT_EQ(Open(item),
              (std::vector<std::string>{home.path(), "127.0.0.5", "2323", "telnet.example.org"}));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "If a login name is required, try:\nguest");
    EXPECT_EQ(desktop.boxes[0].caption, kInformationCaption);
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::Ok);
}

// The directory a program is expected to start in when its view type has no [Dir] entry; empty if
// getcwd fails.
std::string CurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// As an argument of its own an IPv6 address has no brackets; before ":%p"
// (the shipped tn3270 form) it has; a v4-mapped one is plain IPv4.
TEST_F(TerminalItemsTest, Ipv6HostsGiveAnAddressTheProgramCanRead) {
    WriteIni("[Views]\nterminal/telnet=" + RecordCommand("%i %p %h") + "\nterminal/tn3270=" +
             RecordCommand("%i:%p") + "\n[Dir]\nterminal/telnet=" + home.path() + "\n");
    const struct {
        const char* host;
        const char* address;
        const char* addressAndPort;
    } cases[] = {
        {"v6.example.org", "2001:db8::23", "[2001:db8::23]:23"},
        {"2001:DB8:0::5", "2001:db8::5", "[2001:db8::5]:23"},
        {"[2001:db8::5]", "2001:db8::5", "[2001:db8::5]:23"},
        {"::ffff:127.0.0.1", "127.0.0.1", "127.0.0.1:23"},
        {"[::FFFF:192.0.2.9]", "192.0.2.9", "192.0.2.9:23"},
    };
    for (const auto& c : cases) {
        CGopherTelnetItem item("Library", 23, c.host, "");
        // %h passes the host as the item has it, while %i gives the address in its normal form:
        // 2001:DB8:0::5 arrives as 2001:db8::5, with the original spelling beside it.
        EXPECT_EQ(Open(item), (std::vector<std::string>{home.path(), c.address, "23", c.host}))
            << c.host;
        CGopherTn3270Item tn("Mainframe", 23, c.host, "");
        EXPECT_EQ(Open(tn), (std::vector<std::string>{CurrentDirectory(), c.addressAndPort}))
            << c.host;
    }
    // The selectors are empty, so no login hint may appear, and none of these spellings may be
    // refused as a host.
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TerminalItemsTest, NoHintWithoutSelectorOrForPhoneBooks) {
    CGopherTelnetItem telnet("Library", 23, "unknown.example.org", "");
    // A host no lookup knows is passed as it stands.
    EXPECT_EQ(Open(telnet), (std::vector<std::string>{home.path(), "unknown.example.org", "23",
                                                      "unknown.example.org"}));

    // Here "query" fills %s in the template. Unlike the selector of a telnet item it is no login
    // name, so the test ends with no box shown.
    auto cso = CreateItem('2', "Phones", 105, "cso.example.org", "query", '+');
    EXPECT_EQ(Open(*cso), (std::vector<std::string>{CurrentDirectory(), "127.0.0.6", "query"}));
    // Copy mode does not keep a phone book from starting.
    EXPECT_EQ(Open(*cso, true).size(), 3u);

    CGopherTn3270Item tn("Mainframe", 23, "telnet.example.org", "");
    EXPECT_EQ(Open(tn), (std::vector<std::string>{CurrentDirectory(), "-3", "127.0.0.5", "23"}));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(TerminalItemsTest, FailuresQuoteTheTemplate) {
    struct Case {
        std::string ini;
        std::vector<std::string> boxes;
    };
    // The hint is shown before the program is started, so a failed start leaves two boxes. A
    // missing or disabled viewer is noticed earlier and gives only the refusal. The texts quote
    // the template with %i and %p unexpanded.
    const Case cases[] = {
        {"[Views]\nterminal/telnet=corvane-no-such-telnet %i %p\n",
         {"If a login name is required, try:\nguest",
          "Could not exec corvane-no-such-telnet %i %p : code 2"}},
        {"[Views]\n", {"No Viewer for view type:\nterminal/telnet"}},
        {"[Views]\nterminal/telnet=telnet %i\n[Disabled]\nterminal/telnet=yes\n",
         {"The Viewer: telnet %i\nFor view type:terminal/telnet\nis disabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        desktop.boxes.clear();
        WriteIni(c.ini);
        CGopherTelnetItem item("Library", 23, "telnet.example.org", "guest");
        Open(item);
        std::vector<std::string> texts;
        for (const auto& box : desktop.boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.boxes);
        // The refusal comes last; in the first case the hint stands before it.
        EXPECT_EQ(desktop.boxes.back().caption, kSorryCaption);
    }
}

TEST_F(TerminalItemsTest, OnlyPlainHostsReachTheProgram) {
    // Brackets are accepted only around a whole address: "[::1]x" has text after them and "[x]"
    // holds no address. The empty host is refused too, and so is one starting with a dash, which a
    // program could read as an option.
    const char* const hostile[] = {
        "a;touch x", "$(touch x)", "`id`",   "-oProxyCommand=x", "a b", "x\ny",
        "",          "h/../x",     "::1;id", "[::1]x",           "[x]",
    };
    for (const char* host : hostile) {
        desktop.boxes.clear();
        CGopherTelnetItem item("Library", 23, host, "guest");
        EXPECT_TRUE(Open(item).empty()) << host;
        // A single box means that the host is checked before the login hint, which the selector
        // "guest" would otherwise bring up.
        ASSERT_EQ(desktop.boxes.size(), 1u) << host;
        // The message shows a line break as a question mark, so that a host can't add lines of its
        // own to the box. The expected text needs the same change.
        std::string shown = host;
        for (char& ch : shown)
            if (ch == '\n')
                ch = '?';
        EXPECT_EQ(desktop.boxes[0].text, "Nothing was started for the host:\n" + shown +
                                             "\nIt is neither a host name nor a dotted address");
        EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    }
    const char* const plain[] = {"10.1.2.3", "gopher.example.org", "my_host-1", "LOCALHOST",
                                 "::1",      "[2001:db8::1]"};
    for (const char* host : plain)
        EXPECT_TRUE(IsPlainHostName(host)) << host;
}

} // namespace
} // namespace corvane
