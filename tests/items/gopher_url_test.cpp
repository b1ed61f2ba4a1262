/*
 * Covers the path between gopher URLs and items in both directions: text is parsed into a
 * GopherUrl, ItemFromUrl makes an item of it, and FormatGopherUrl writes an item back as text.
 * Most tests are tables of inputs with the expected parts, error or text. The round-trip tests
 * parse the formatted URL again and require the same item, which catches escaping that loses or
 * changes bytes. Items that cannot be written as a URL must be named by GopherUrlProblem, so that
 * is asked before formatting an item of unknown origin.
 */
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "items/gopher_url.h"
#include "items/link_record.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// One input and the parts it must yield. The two flags tell a part that is absent from one that is
// present but empty, which the strings alone cannot show.
struct UrlCase {
    std::string text;
    std::string host;
    uint16_t port;
    char type;
    std::string selector;
    bool hasSearch;
    std::string search;
    bool hasPlus;
    std::string plus;
};

TEST(GopherUrlTest, ParsesTheParts) {
    // A missing or empty port means 70 and a missing type means '1'. In
    // "/7/find%09a%2Bb%09+text/plain" the first tab ends the selector "/find", the second ends the
    // search words "a+b", and the rest is the plus part. Escapes that are not two hex digits stay
    // as written, and "?" and "#" belong to the selector. The selector with a zero byte is given
    // its length, 7, because a plain literal would end at that byte.
    const UrlCase cases[] = {
        {"gopher://example.org", "example.org", 70, '1', "", false, "", false, ""},
        {"gopher://example.org/", "example.org", 70, '1', "", false, "", false, ""},
        {"GOPHER://Example.org:7070/", "Example.org", 7070, '1', "", false, "", false, ""},
        {"gopher://h:/0/a", "h", 70, '0', "/a", false, "", false, ""},
        {"gopher://127.0.0.1:7070/0/dir/file%20name.txt", "127.0.0.1", 7070, '0',
         "/dir/file name.txt", false, "", false, ""},
        {"gopher://h/9/%zz%4", "h", 70, '9', "/%zz%4", false, "", false, ""},
        {"gopher://h/7/find%09two words", "h", 70, '7', "/find", true, "two words", false, ""},
        {"gopher://h/7/find%09a%2Bb%09+text/plain", "h", 70, '7', "/find", true, "a+b", true,
         "+text/plain"},
        {"gopher://h/0/%00x?q#f", "h", 70, '0', std::string("/\0x?q#f", 7), false, "", false, ""},
        {"gopher://h/1", "h", 70, '1', "", false, "", false, ""},
        {"gopher://[2001:db8::1]:70/1/", "2001:db8::1", 70, '1', "/", false, "", false, ""},
        {"gopher://[::1]:65535", "::1", 65535, '1', "", false, "", false, ""},
        {"gopher://[::ffff:192.0.2.1]/0x", "::ffff:192.0.2.1", 70, '0', "x", false, "", false, ""},
    };
    for (const UrlCase& c : cases) {
        GopherUrl url;
        std::string error;
        ASSERT_TRUE(ParseGopherUrl(c.text, url, error)) << c.text << ": " << error;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.type, c.type) << c.text;
        EXPECT_EQ(url.selector, c.selector) << c.text;
        EXPECT_EQ(url.hasSearch, c.hasSearch) << c.text;
        EXPECT_EQ(url.search, c.search) << c.text;
        EXPECT_EQ(url.hasPlus, c.hasPlus) << c.text;
        EXPECT_EQ(url.plus, c.plus) << c.text;
    }
}

// The ports 0 and 65536 sit just outside the accepted range, and an IPv6 address needs its
// brackets, which may hold nothing but such an address. Every refusal must also give a reason.
TEST(GopherUrlTest, RefusesWhatIsNoGopherUrl) {
    for (const char* text :
         {"http://example.org/", "gopher:/h", "gopher://", "gopher://:70/", "gopher://h:0/",
          "gopher://h:65536/", "gopher://h:99999/", "gopher://h:7a/", "gopher://u@h/",
          "gopher://::1/", "gopher://[::1/", "gopher://[::1]x/", "gopher://[host]/",
          "gopher://[::1]:0/", "gopher://h[1]/", ""}) {
        GopherUrl url;
        std::string error;
        EXPECT_FALSE(ParseGopherUrl(text, url, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(GopherUrlTest, RefusesLineBreaksInTheRequest) {
    // A gopher request is a single line, so a break inside it would end the request early and turn
    // the rest into another line. The cases put CR or LF, escaped or raw, in the selector, the
    // search words and the plus part.
    const std::string refusal = "line break (%0D or %0A) in the URL's selector or search words";
    for (const char* text :
         {"gopher://h:7070/1foo%0D%0ASMUGGLED%20LINE", "gopher://h/1a%0Ab", "gopher://h/0a%0d",
          "gopher://h/7/find%09two%0Alines", "gopher://h/1/x%09%09+%0D", "gopher://h/1a\nb"}) {
        GopherUrl url;
        std::string error;
        EXPECT_FALSE(ParseGopherUrl(text, url, error)) << text;
        EXPECT_EQ(error, refusal) << text;
    }
    GopherUrl url;
    std::string error;
    // The check must not go too far: an escaped tab is the separator between parts, and "%0G" is
    // no escape at all, so it remains ordinary text.
    EXPECT_TRUE(ParseGopherUrl("gopher://h/1a%09b", url, error)) << error;
    EXPECT_TRUE(ParseGopherUrl("gopher://h/1a%0Gb", url, error)) << error;
    // Other refusals keep their own message, so the line break error is not given for every bad
    // URL.
    EXPECT_FALSE(ParseGopherUrl("http://h/", url, error));
    EXPECT_EQ(error, "not a gopher:// URL");
}

TEST(GopherUrlTest, FormatsItemsThatReadBackTheSame) {
    // The written form can differ from the one read: port 70 is left out, the scheme becomes lower
    // case, and a raw blank becomes "%20". Any other port stays, as does a trailing tab.
    struct {
        std::string url;       // parsed into an item
        std::string formatted; // FormatGopherUrl of that item
    } cases[] = {
        {"gopher://example.org/1/dir", "gopher://example.org/1/dir"},
        {"gopher://example.org:70/1", "gopher://example.org/1"},
        {"gopher://[2001:db8::1]:7070/1/", "gopher://[2001:db8::1]:7070/1/"},
        {"gopher://[::1]/0/a%20b%25c%3Fd%23e", "gopher://[::1]/0/a%20b%25c%3Fd%23e"},
        {"gopher://h:71/7/find%09two words", "gopher://h:71/7/find%09two%20words"},
        {"gopher://h/9/%00%FF%09", "gopher://h/9/%00%FF%09"},
        {"gopher://h:40000/1", "gopher://h:40000/1"},
        {"gophers://h/1/dir", "gophers://h/1/dir"},
        {"GOPHERS://[::1]:7443/7/q%09w", "gophers://[::1]:7443/7/q%09w"},
    };
    for (const auto& c : cases) {
        GopherUrl url;
        std::string error;
        ASSERT_TRUE(ParseGopherUrl(c.url, url, error)) << c.url;
        std::unique_ptr<CGopherItem> item = ItemFromUrl(url, "name");
        const std::string formatted = FormatGopherUrl(*item);
        EXPECT_EQ(formatted, c.formatted) << c.url;
        GopherUrl again;
        // Comparing text alone would not show that the URL still means the same, so it is parsed
        // once more and the two items are compared.
        ASSERT_TRUE(ParseGopherUrl(formatted, again, error)) << formatted;
        std::unique_ptr<CGopherItem> back = ItemFromUrl(again, "name");
        EXPECT_TRUE(back->IsSameItem(*item)) << formatted;
    }
}

TEST(GopherUrlTest, GophersNamesATlsItemOnTheSameDefaultPort) {
    // TLS changes only the secure flag: with or without an explicit port the number is 70, and the
    // flag must carry over to the item as OverTls.
    for (const auto& [text, secure] :
         {std::pair{"gophers://h/0/a", true}, std::pair{"Gophers://h:70/0/a", true},
          std::pair{"gopher://h/0/a", false}}) {
        GopherUrl url;
        std::string error;
        ASSERT_TRUE(ParseGopherUrl(text, url, error)) << text;
        EXPECT_EQ(url.secure, secure) << text;
        EXPECT_EQ(url.port, 70) << text;
        EXPECT_EQ(url.selector, "/a") << text;
        EXPECT_EQ(ItemFromUrl(url, "n")->Has(OverTls), secure) << text;
    }
    GopherUrl url;
    std::string error;
    // The scheme has to match as a whole; beginning with "gophers" is not enough.
    EXPECT_FALSE(ParseGopherUrl("gophersx://h/", url, error));
}

// Items from listings and bookmark files hold any bytes: the URL written for
// one reads back as the same item, or the item has no URL and says why.
TEST(GopherUrlTest, OddItemsReadBackTheSameOrHaveNoUrl) {
    // Holds the 253 byte values other than tab, CR and LF. Those three have rules of their own and
    // are tried in separate rows.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        if (c != '\t' && c != '\r' && c != '\n')
            everyByte += static_cast<char>(c);
    // One tab in a selector can be written and a second cannot, even for a search item. A line
    // break is a problem in the selector but not as the type. Type '%' with selector "09" is the
    // tricky row: written as they are, the two would spell an escaped tab.
    const struct {
        char type;
        std::string host;
        uint16_t port;
        std::string selector;
        std::string problem; // "" when the URL reads back
    } cases[] = {
        {'1', "a/b", 70, "x", "its host a/b cannot be written in a URL"},
        {'1', "u@h", 70, "", "its host u@h cannot be written in a URL"},
        {'1', "h:71", 70, "", "its host h:71 cannot be written in a URL"},
        {'1', "fe80::1%eth0", 70, "", "its host fe80::1%eth0 cannot be written in a URL"},
        {'1', "[::1]", 70, "", "its host [::1] cannot be written in a URL"},
        {'1', "", 70, "", "it names no host"},
        {'1', "h", 0, "/", "its port 0 cannot be written in a URL"},
        {'0', "h", 70, "a\rb", "its selector holds a line break"},
        {'0', "h", 70, "a\tb\tc", "its selector holds more than one tab"},
        {'7', "h", 70, "/find\ta\tb", "its selector holds more than one tab"},
        {'0', "h", 70, "x\t", ""},
        {'0', "h", 70, "\t", ""},
        {'0', "h", 70, "a\tb", ""},
        {'7', "h", 70, "/find\t", ""},
        {'9', "2001:db8::1", 7070, everyByte, ""},
        {'\r', "h", 70, "/x", ""},
        {'\n', "h", 70, "/x", ""},
        {'\0', "h", 70, "/x", ""},
        {'%', "h", 70, "09", ""},
        {'/', "h%41", 65535, "?q#f", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + " " + c.selector);
        const std::unique_ptr<CGopherItem> item =
            CreateItem(c.type, "name", c.port, c.host, c.selector, 0);
        EXPECT_EQ(GopherUrlProblem(*item), c.problem);
        // An item with a problem has no URL to read back, so its row ends once the message has
        // been compared.
        if (!c.problem.empty())
            continue;
        const std::string formatted = FormatGopherUrl(*item);
        GopherUrl url;
        std::string error;
        ASSERT_TRUE(ParseGopherUrl(formatted, url, error)) << formatted << ": " << error;
        const std::unique_ptr<CGopherItem> back = ItemFromUrl(url, "name");
        EXPECT_TRUE(back->IsSameItem(*item)) << formatted << " reads back as " << back->selector;
    }
}

TEST(GopherUrlTest, AnIpv6UrlSurvivesABookmarkFile) {
    GopherUrl url;
    std::string error;
    const std::string text = "gopher://[2001:db8::1]:7070/1/sub%20dir";
    ASSERT_TRUE(ParseGopherUrl(text, url, error));
    std::unique_ptr<CGopherItem> item = ItemFromUrl(url, "v6 menu");
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(item->WriteLinkRecord(file));
    // The same stream is used for writing and then reading, so it must be repositioned in between;
    // this also brings the reader to the start of the record.
    std::rewind(file);
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file, &menu));
    std::fclose(file);
    ASSERT_EQ(menu.Count(), 1);
    // The brackets belong to the URL only: the item and its record hold the bare address, and
    // formatting puts them back.
    EXPECT_EQ(menu.At(0)->host, "2001:db8::1");
    EXPECT_EQ(FormatGopherUrl(*menu.At(0)), text);
}

TEST(GopherUrlTest, MakesTheItem) {
    GopherUrl url;
    std::string error;
    ASSERT_TRUE(ParseGopherUrl("gopher://h:71/7/find%09words", url, error));
    std::unique_ptr<CGopherItem> item = ItemFromUrl(url, "name");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, '7');
    EXPECT_EQ(item->host, "h");
    EXPECT_EQ(item->port, 71);
    EXPECT_EQ(item->displayName, "name");
    // Search words live in a field of the index item class, so the cast also proves that type '7'
    // produced that class. The words are kept apart from the selector, which stays "/find".
    auto* index = dynamic_cast<CGopherIndexItem*>(item.get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->selector, "/find");
    EXPECT_EQ(index->searchWords, "words");

    // Two tabs in a row mean empty search words followed by a plus part. The "+" becomes the
    // GopherPlus flag, and neither tab stays in the selector.
    ASSERT_TRUE(ParseGopherUrl("gopher://h/0/doc%09%09+", url, error));
    item = ItemFromUrl(url, "doc");
    EXPECT_EQ(item->selector, "/doc");
    EXPECT_TRUE(item->Has(GopherPlus));
}

} // namespace
} // namespace corvane
