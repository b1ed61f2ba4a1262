/*
 * Checks how a viewer template and an item become a list of arguments. Blanks and quotes split
 * only the template; the values of the escapes go into the current argument unchanged, so a blank
 * or a quote inside them has no effect. Besides the arguments, the result holds optionLikeValue, a
 * value that would begin an argument with a dash, and display, the arguments as one line of text.
 * The file and the extra value are passed as pointers, and with null their escapes give nothing.
 */
#include "viewers/viewer_command.h"

#include "items/gopher_item.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Args = std::vector<std::string>;

TEST(ExpandViewerCommandTest, EscapesAndSplitting) {
    // The selector begins with a 0 of its own, so "%t%s" gives the item type 0 and then "0/a b;c",
    // together "00/a b;c".
    CGopherDocItem item('0', "My \"Doc\"", 7070, "gopher.example.org", "0/a b;c");
    const std::string file = "/tmp/dir with blank/gopher.txt";
    const std::string extra = "10.0.0.1";
    struct Case {
        const char* templ;
        Args arguments;
    };
    // Quotes group characters but don't end an argument, so "a b"c'd e' is the single argument a
    // bcd e. An argument left with nothing in it is kept only if the template quoted it: %q alone
    // vanishes, "%q" gives an empty one. An unclosed quote runs to the end of the template.
    const Case cases[] = {
        {"view %f", {"view", file}},
        {"view %%f", {"view", "%f"}},
        {"view %x%f", {"view", file}}, // unknown escape dropped
        {"view %f%", {"view", file}},  // percent at the end dropped
        {"telnet %i %p", {"telnet", extra, "7070"}},
        {"t %h:%p/%t%s", {"t", "gopher.example.org:7070/00/a b;c"}},
        {"show --title=%d %f", {"show", "--title=My \"Doc\"", file}},
        {"  a\t\tb  ", {"a", "b"}},
        {"\"/opt/my viewer\" '%f'", {"/opt/my viewer", file}},
        {"x \"a b\"c'd e'", {"x", "a bcd e"}},
        {"x %q y", {"x", "y"}},       // an escape that gives nothing
        {"x \"\" y", {"x", "", "y"}}, // quoted empty argument kept
        {"x \"%q\"", {"x", ""}},
        {"x \"unterminated %p", {"x", "unterminated 7070"}},
        {"x %\" y\"", {"x", "y"}}, // %" is an escape, not a quote
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandViewerCommand(c.templ, item, &file, &extra).arguments, c.arguments)
            << c.templ;
}

// "c3270 %i:%p" must tell the address from the port.
TEST(ExpandViewerCommandTest, Ipv6AddressesGoInBracketsBeforeAColon) {
    CGopherTn3270Item item("T", 23, "host", "");
    struct Case {
        const char* templ;
        std::string extra;
        Args arguments;
    };
    // Brackets need both an address with colons and a colon right after %i, so "%i/%p" gets none,
    // and brackets already there aren't doubled. In the last case %h takes the item's host and
    // ignores the extra value.
    const Case cases[] = {
        {"c3270 %i:%p", "2001:db8::1", {"c3270", "[2001:db8::1]:23"}},
        {"c3270 %i:%p", "[2001:db8::1]", {"c3270", "[2001:db8::1]:23"}},
        {"c3270 %i:%p", "192.0.2.1", {"c3270", "192.0.2.1:23"}},
        {"c3270 %i:%p", "host.example.org", {"c3270", "host.example.org:23"}},
        {"telnet %i %p", "2001:db8::1", {"telnet", "2001:db8::1", "23"}},
        {"x %i/%p", "::1", {"x", "::1/23"}},
        {"x %i", "::1", {"x", "::1"}},
        {"x %h:%p", "::1", {"x", "host:23"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandViewerCommand(c.templ, item, nullptr, &c.extra).arguments, c.arguments)
            << c.templ << " " << c.extra;
}

TEST(ExpandViewerCommandTest, NoFileNoExtra) {
    CGopherTelnetItem item("T", 23, "host", "guest");
    // %i and %f have no value here and stand unquoted, so their arguments disappear and telnet
    // isn't handed empty ones.
    EXPECT_EQ(ExpandViewerCommand("telnet %i %f %h", item, nullptr, nullptr).arguments,
              (Args{"telnet", "host"}));
}

TEST(ExpandViewerCommandTest, ValuesNeverSplitOrJoinArguments) {
    const char* const selectors[] = {
        "; touch /tmp/x", "$(touch /tmp/x)", "`touch /tmp/x`", "a\nb", "\" '", "../../x", "",
    };
    for (const char* selector : selectors) {
        CGopherDocItem item('0', "d", 70, "h", selector);
        const auto line = ExpandViewerCommand("v -s %s -d %d", item, nullptr, nullptr);
        // With an empty selector the unquoted %s leaves no argument, and -d follows directly after
        // -s.
        if (*selector)
            EXPECT_EQ(line.arguments, (Args{"v", "-s", selector, "-d", "d"})) << selector;
        else
            EXPECT_EQ(line.arguments, (Args{"v", "-s", "-d", "d"}));
    }
}

// A server's value that would begin an argument with "-" is caught; inside
// an argument, or from the client's own file, it is not.
TEST(ExpandViewerCommandTest, OptionLikeValuesAreCaught) {
    // The item's values, the file and the extra value all begin with a dash, so only the escape
    // and its place decide. "view %s" is caught; "--x=%s" is not, because the argument has already
    // begun. Quotes around %d make no difference, as they don't become part of the argument.
    CGopherDocItem item('0', "-name", 70, "-oProxyCommand=x", "--help");
    const std::string file = "-file";
    const std::string extra = "-i";
    const std::pair<const char*, std::string> cases[] = {
        {"view %s", "--help"},  {"view '%d'", "-name"}, {"telnet %h", "-oProxyCommand=x"},
        {"telnet %i %p", "-i"}, {"view --x=%s", ""},    {"view a%s", ""},
        {"view %f", ""},        {"view %p", ""},
    };
    for (const auto& [templ, value] : cases)
        EXPECT_EQ(ExpandViewerCommand(templ, item, &file, &extra).optionLikeValue, value) << templ;
    // The line break in the value is shown as a question mark, which keeps the message to its own
    // lines.
    EXPECT_EQ(OptionLikeValueMessage("-x\n"),
              "Nothing was started: the value\n-x?\nwould begin an argument with \"-\" and be "
              "taken as an option");
}

TEST(ExpandViewerCommandTest, DisplayJoinsWithBlanks) {
    CGopherDocItem item('0', "d", 70, "h", "s");
    const std::string file = "/t/gopher.txt";
    // Runs of blanks shrink to one and the quotes are gone, so this text is only for showing: x y
    // is one argument but can no longer be told from two.
    EXPECT_EQ(ExpandViewerCommand("view  %f  'x y'", item, &file, nullptr).display,
              "view /t/gopher.txt x y");
}

} // namespace
} // namespace corvane
