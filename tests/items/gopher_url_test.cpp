#include "items/gopher_item.h"
#include "items/gopher_url.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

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

TEST(GopherUrlTest, RefusesWhatIsNoGopherUrl) {
    for (const char* text :
         {"http://example.org/", "gopher:/h", "gopher://", "gopher://:70/", "gopher://h:0/",
          "gopher://h:65536/", "gopher://h:7a/", "gopher://u@h/", "gopher://[::1]/", ""}) {
        GopherUrl url;
        std::string error;
        EXPECT_FALSE(ParseGopherUrl(text, url, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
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
    auto* index = dynamic_cast<CGopherIndexItem*>(item.get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->selector, "/find");
    EXPECT_EQ(index->searchWords, "words");

    ASSERT_TRUE(ParseGopherUrl("gopher://h/0/doc%09%09+", url, error));
    item = ItemFromUrl(url, "doc");
    EXPECT_EQ(item->selector, "/doc");
    EXPECT_TRUE(item->Has(GopherPlus));
}

} // namespace
} // namespace corvane
