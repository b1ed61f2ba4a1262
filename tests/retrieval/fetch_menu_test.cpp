/*
 * Checks how a directory item turns a server's reply into a menu, for plain listings and for
 * Gopher+ attribute listings. Fetch() and FetchFrom() run FetchMenu() against a scripted local
 * server. The tests then compare the menu written out as text lines, the requests the server
 * received and the message boxes shown. Several set FetchAttributes to 0, so that entries marked
 * as Gopher+ don't cause a second fetch. Later tests stop a fetch midway: an End keeps the entries
 * already read, an Abort gives no menu and no message.
 */
#include "items/item_images.h"
#include "retrieval/menu_readers.h"
#include "retrieval_fixture.h"

#include <map>
#include <random>

namespace corvane::test {
namespace {

using namespace std::string_literals;

using Strings = std::vector<std::string>;

// WithLeadingLine() holds the expected form of this entry, so the two must be changed together.
const std::string kLeadingEntry = "1Lead\t/lead\tlead.host\t70\r\n";

Strings WithLeadingLine(Strings lines) {
    lines.insert(lines.begin(), "1|Lead|/lead|lead.host|70|0");
    return lines;
}

// Fetch() scripts a single reply, which suits cases with one connection. Tests that need several
// replies, small pieces or a held connection build their own server and pass it to FetchFrom().
// The item flags decide the first request: with GopherPlus and prefetch on, "/dir" is asked for
// with "\t$" added.
class FetchMenuTest : public RetrievalTest {
protected:
    std::unique_ptr<CGopherMenu> Fetch(const std::string& reply, uint16_t itemFlags = 0) {
        ScriptedServer server(Reply(reply));
        return FetchFrom(server, itemFlags);
    }
    std::unique_ptr<CGopherMenu> FetchFrom(ScriptedServer& server, uint16_t itemFlags = 0) {
        CGopherDirItem item("Top", server.port(), "127.0.0.1", "/dir");
        item.flags = itemFlags;
        auto menu = item.FetchMenu(settings, "application/gopher-menu", "", false);
        // The list is rebuilt from the server's first connection on, so after a second fetch from
        // the same server it holds the requests of both fetches.
        requests.clear();
        for (int i = 0; i < server.Connections(); ++i)
            requests.push_back(server.Received(static_cast<size_t>(i)));
        return menu;
    }
    Strings requests;
};

// Expected lines read type|name|selector|host|port|flags, where a "+" mark gives flag 2 and "?"
// gives 6. A finished line needs three tabs after its type byte to be an entry; with fewer it
// becomes an info line holding the whole text, type byte included, with blanks for tabs.
TEST_F(FetchMenuTest, PlainListings) {
    const std::string long150(150, 'n');
    const std::string long300(300, 'x');
    // A last line cut off by the close follows other rules than a finished one. It counts as soon
    // as its host has a character and then gets port 70, so "0B\t/b\th" is an entry, while the
    // same text with a line end is an info line. Cut earlier, it is dropped. A finished line with
    // an empty port gets port 0.
    struct Case {
        const char* what;
        std::string reply;
        Strings lines;
    } cases[] = {
        {"one document",
         "0About\t0/about\thost.example\t70\r\n.\r\n",
         {"0|About|0/about|host.example|70|0"}},
        {"Gopher+ marks",
         "1Dir\t/d\th\t70\t+\r\n0Form\t/f\th\t7070\t?\r\n0Plain\t/p\th\t70\tx\r\n.\r\n",
         {"1|Dir|/d|h|70|2", "0|Form|/f|h|7070|6", "0|Plain|/p|h|70|0"}},
        {"rest of line only CR LF", "0A\t/a\th\t\r\n.\r\n", {"0|A|/a|h|0|0"}},
        {"ends after the host field",
         "0A\t/a\th\t70\r\n0B\t/b\th\t",
         {"0|A|/a|h|70|0", "0|B|/b|h|70|0"}},
        {"ends right after the host",
         "0A\t/a\th\t70\r\n0B\t/b\th",
         {"0|A|/a|h|70|0", "0|B|/b|h|70|0"}},
        {"cut inside an empty host field", "0A\t/a\th\t70\r\n0B\t/b\t", {"0|A|/a|h|70|0"}},
        {"cut inside the selector", "0A\t/a\th\t70\r\n0Broken\t/b", {"0|A|/a|h|70|0"}},
        {"no dot line, server closes", "0A\t/a\th\t70\r\n", {"0|A|/a|h|70|0"}},
        {"a display name of 150 bytes is kept whole",
         "0" + long150 + "\t/a\th\t70\r\n.\r\n",
         {"0|" + long150 + "|/a|h|70|0"}},
        {"LF line ends and port text", "iInfo\t\t\t 12abc\n", {"i|Info|||12|0"}},
        {"ports outside 1 to 65535 are no port",
         "0A\t/a\th\t65607\r\n0B\t/b\th\t99999\r\n0C\t/c\th\t-70\r\n.\r\n",
         {"0|A|/a|h|0|0", "0|B|/b|h|0|0", "0|C|/c|h|0|0"}},
        {"mark after a tab at the end", "0A\t/a\th\t70\t", {"0|A|/a|h|70|0"}},
        {"no mark between the tab and CR LF", "0A\t/a\th\t70\t\r\n.\r\n", {"0|A|/a|h|70|0"}},
        {"a line without tabs is an info line",
         "0A\t/a\th\t70\r\nJust text\r\n1B\t/b\th\t71\r\n.\r\n",
         {"0|A|/a|h|70|0", "i|Just text|||0|0", "1|B|/b|h|71|0"}},
        {"lines lacking fields, tabs as blanks",
         "0A\t/a\r\n\r\n0B\t/b\th\r\n",
         {"i|0A /a|||0|0", "i||||0|0", "i|0B /b h|||0|0"}},
        {"only a line without tabs", "no tabs at all\r\n", {"i|no tabs at all|||0|0"}},
        {"a CR inside a field is kept", "0A\rB\t/a\r\th\t70\r\n", {"0|A\rB|/a\r|h|70|0"}},
        {"NUL bytes are kept", "0A\0B\t/\0a\th\t70\r\n.\r\n"s, {"0|A\0B|/\0a|h|70|0"s}},
        {"type + takes the type of the entry above that is not +",
         "9Data\t/d\th\t70\r\n+Data\t/d\th2\t71\r\n+Data\t/d\th3\t72\r\n",
         {"9|Data|/d|h|70|0", "9|Data|/d|h2|71|0", "9|Data|/d|h3|72|0"}},
        {"a tab type byte keeps the fields in place",
         "\t\t/faq/\th\t7106\r\n\tName\t/n\th\t70\t+\r\n.\r\n",
         {"\t||/faq/|h|7106|0", "\t|Name|/n|h|70|2"}},
        {"a tab type byte on a line lacking fields", "\t/a\th\t70\r\n", {"i| /a h 70|||0|0"}},
        {"other control type bytes",
         "\x01"
         "A\t/a\th\t70\r\n\x7f\t/b\th\t71\r\n",
         {"\x01"
          "|A|/a|h|70|0",
          "\x7f||/b|h|71|0"}},
    };
    // With 0 the "+" and "?" entries in these cases don't lead to a second request, and the check
    // for a single "/dir" request holds.
    settings.FetchAttributes = 0;
    for (const Case& c : cases) {
        // Alone, and after an entry: then the case's lines are read from a
        // receive buffer already scanned.
        for (const bool led : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (led ? " (after an entry)" : ""));
            desktop.boxes.clear();
            auto menu = Fetch((led ? kLeadingEntry : "") + c.reply);
            ASSERT_TRUE(menu);
            EXPECT_EQ(Lines(menu.get()), led ? WithLeadingLine(c.lines) : c.lines);
            EXPECT_TRUE(desktop.boxes.empty());
            EXPECT_EQ(requests, Strings{"/dir\r\n"});
        }
    }
}

TEST_F(FetchMenuTest, MenuBelongsToTheItem) {
    settings.FetchAttributes = 0;
    auto menu = Fetch("0About\t0/about\th\t70\r\n1Sub\t/s\th\t70\t+\r\n.\r\n");
    ASSERT_TRUE(menu);
    // The item that was fetched is local to FetchFrom() and gone by now, so the menu has to hold
    // an item of its own.
    ASSERT_TRUE(menu->sourceItem);
    EXPECT_EQ(menu->sourceItem->displayName, "Top");
    EXPECT_EQ(menu->title, "Top");
    // One marked entry among the two is enough to set this.
    EXPECT_EQ(menu->hasGopherPlusItems, 1);
    const CGopherItem* about = menu->At(0);
    EXPECT_NE(dynamic_cast<const CGopherDocItem*>(about), nullptr);
    EXPECT_EQ(about->marker, nullptr);
    const CGopherItem* sub = menu->At(1);
    EXPECT_NE(dynamic_cast<const CGopherDirItem*>(sub), nullptr);
    EXPECT_STREQ(sub->marker, kImagePlus);
    EXPECT_STREQ(sub->markerPressed, kImagePlusPressed);
}

// Names are cut at 1000 bytes, selectors at 1023 and hosts at 99, and the line after a cut one
// must still be read from its start. A UTF-8 character is not split: 999 letters and a two-byte
// character make 1001 bytes, so the character goes and 999 remain. The single Latin-1 byte \xe9
// just fits as byte 1000 and stays.
TEST_F(FetchMenuTest, LongFieldsAreCutWithinTheirLine) {
    settings.FetchAttributes = 0;
    const std::string e9 = "\xc3\xa9"; // U+00E9 in UTF-8
    struct Case {
        const char* what;
        std::string reply;
        Strings lines;
    } cases[] = {
        {"first field longer than its buffer",
         "0" + std::string(1300, 'd') + "\tsel\thost\t70\r\n1B\t/b\th\t71\r\n",
         {"0|" + std::string(1000, 'd') + "|sel|host|70|0", "1|B|/b|h|71|0"}},
        {"rest of line longer than its buffer",
         "0A\t/a\th\t70\t+" + std::string(300, 'z') + "\r\n1Next\t/n\th2\t71\r\n",
         {"0|A|/a|h|70|2", "1|Next|/n|h2|71|0"}},
        {"selector and host cut",
         "0A\t" + std::string(1030, 's') + "\t" + std::string(120, 'h') + "\t70\r\n",
         {"0|A|" + std::string(1023, 's') + "|" + std::string(99, 'h') + "|70|0"}},
        {"UTF-8 name cut before a character",
         "0" + std::string(999, 'a') + e9 + "b\t/a\th\t70\r\n",
         {"0|" + std::string(999, 'a') + "|/a|h|70|0"}},
        {"Latin-1 name cut at the limit",
         "0" + std::string(999, 'a') +
             "\xe9"
             "b\t/a\th\t70\r\n",
         {"0|" + std::string(999, 'a') + "\xe9|/a|h|70|0"}},
        {"UTF-8 selector and info line cut before a character",
         "0A\t" + std::string(1022, 's') + e9 + "\th\t70\r\n" + std::string(999, 'i') + e9 + "\r\n",
         {"0|A|" + std::string(1022, 's') + "|h|70|0", "i|" + std::string(999, 'i') + "|||0|0"}},
        {"an info line of 180 bytes is kept whole",
         "i" + std::string(179, 'p') + "\t\terror.host\t1\r\n",
         {"i|" + std::string(179, 'p') + "||error.host|1|0"}},
    };
    // The second pass puts an entry in front, which moves the long fields to another place in the
    // received data.
    for (const Case& c : cases) {
        for (const bool led : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (led ? " (after an entry)" : ""));
            auto menu = Fetch((led ? kLeadingEntry : "") + c.reply);
            EXPECT_EQ(Lines(menu.get()), led ? WithLeadingLine(c.lines) : c.lines);
        }
    }
}

// Lines of every length, info lines and LF-only line ends, many times the
// receive buffer: each entry as it was sent, wherever the buffer ends.
TEST_F(FetchMenuTest, LongListingsAcrossReceiveBuffers) {
    settings.FetchAttributes = 0;
    std::string reply;
    Strings lines;
    // The factors give lengths that vary from line to line and pass the limits at times. For k = 3
    // the name is "Item 3" and 111 x's, the selector "/s/3" and 39 s's, the port 73, and the "+"
    // mark gives flag 2. For k = 7 the line is "Info 7" and seven dots, without tabs.
    for (int k = 0; k < 6000; ++k) {
        const std::string end = k % 11 == 0 ? "\n" : "\r\n";
        if (k % 7 == 0) {
            const std::string text = "Info " + std::to_string(k) + std::string(k % 1130, '.');
            reply += text + end;
            // The line has no tab, so its first letter is not taken as a type: the "I" stays in
            // the text and the entry gets type i.
            lines.push_back("i|" + text.substr(0, 1000) + "|||0|0");
            continue;
        }
        const std::string name = "Item " + std::to_string(k) + std::string(k * 37 % 1300, 'x');
        const std::string selector = "/s/" + std::to_string(k) + std::string(k * 13 % 1100, 's');
        const std::string port = std::to_string(70 + k % 5);
        const bool plus = k % 3 == 0;
        reply += "0" + name + "\t" + selector + "\th\t" + port + (plus ? "\t+" : "") + end;
        lines.push_back("0|" + name.substr(0, 1000) + "|" + selector.substr(0, 1023) + "|h|" +
                        port + "|" + (plus ? "2" : "0"));
    }
    // Guards the test itself: a change to the loop that made the reply short would leave few
    // buffer ends to cross.
    ASSERT_GT(reply.size(), 20u * 65536);
    auto menu = Fetch(reply + ".\r\n");
    EXPECT_EQ(Lines(menu.get()), lines);
}

// Without a single entry there is no menu, just the warning box. A dot line ends the listing at
// once, so the entry behind it in the last reply does not count.
TEST_F(FetchMenuTest, EmptyOrBrokenListings) {
    settings.FetchAttributes = 0;
    const char* replies[] = {
        ".\r\n",
        "",
        "0Broken\t/b", // a cut entry and nothing else
        ".\r\n0A\t/a\th\t70\r\n",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        desktop.boxes.clear();
        EXPECT_FALSE(Fetch(reply));
        EXPECT_EQ(BoxTexts(desktop), Strings{kNoInformation});
        EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
    }
}

TEST_F(FetchMenuTest, ConnectionFailure) {
    uint16_t port;
    {
        // The server lives for this block alone. That leaves a port number that was free a moment
        // ago and that nothing listens on, so the connection is refused.
        ScriptedServer gone(Reply(""));
        port = gone.port();
    }
    CGopherDirItem item("Top", port, "127.0.0.1", "/dir");
    EXPECT_FALSE(item.FetchMenu(settings, "", "", false));
    EXPECT_EQ(BoxTexts(desktop),
              Strings{"I'm Sorry but: Cannot establish a network connection\n(could not connect to "
                      "remote computer '127.0.0.1' at port " +
                      std::to_string(port) + ")"});
}

// The base actions are called on kinds of item that don't support them. No server is started, and
// the expected boxes name the wrong kind of view rather than a failed connection, so the refusal
// has to come first.
TEST_F(FetchMenuTest, OtherKindsRefuse) {
    CGopherDocItem doc('0', "Doc", 70, "127.0.0.1", "/d");
    EXPECT_FALSE(doc.FetchMenu(settings, "", "", false));
    CGopherDirItem dir("Dir", 70, "127.0.0.1", "/d");
    EXPECT_FALSE(dir.SearchIndex(settings, "", ""));
    EXPECT_EQ(BoxTexts(desktop), (Strings{"I'm Sorry but: Directory Item invalid alternative view",
                                          "I'm Sorry but: Index item invalid alternative view"}));
}

// The count -1 in the header means that the data runs up to a dot line. The four entries cover
// views, an admin block alone, an ask block and no mark at all. ExpectPlusItems() spells out the
// result, so a change here needs one there.
const char* const kPlusListing = "+-1\r\n"
                                 "+INFO: 1Sub\t/sub\th\t70\t+\r\n"
                                 "+ADMIN:\r\n Admin: A\r\n"
                                 "+VIEWS:\r\n application/gopher+-menu: <1k>\r\n"
                                 "+INFO: 0Doc\t/doc\th\t70\t+\r\n"
                                 "+ADMIN:\r\n Admin: B\r\n"
                                 "+INFO: 0Form\t/form\th\t70\t?\r\n"
                                 "+ASK:\r\n Ask: Name?\r\n"
                                 "+INFO: iPlain\t\th\t70\r\n"
                                 ".\r\n";

// The last field adds up bits: 2 for "+", 6 for "?", 16 once a block follows the +INFO line and 32
// for views. Sub has 2 + 16 + 32 = 50, Doc 2 + 16 = 18 and Form 6 + 16 = 22.
void ExpectPlusItems(const CGopherMenu* menu) {
    // A failed ASSERT leaves this function but not the test that called it. It also needs a
    // function that returns void.
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu), (Strings{"1|Sub|/sub|h|70|50", "0|Doc|/doc|h|70|18",
                                    "0|Form|/form|h|70|22", "i|Plain||h|70|0"}));
    EXPECT_STREQ(menu->At(0)->marker, kImageViews);
    EXPECT_STREQ(menu->At(0)->markerPressed, kImageViewsPressed);
    // Doc is marked "+" but its attributes have arrived and hold no views, so it shows no marker.
    // In a plain listing the same mark gives kImagePlus.
    EXPECT_EQ(menu->At(1)->marker, nullptr);
    // The admin text loses the blank before it and its CR, while the ask prompt below keeps the
    // blank after the colon.
    EXPECT_EQ(menu->At(0)->AttributesOrEmpty().adminText, "Admin: A\n");
    ASSERT_EQ(menu->At(2)->AttributesOrEmpty().askBlock.size(), 1u);
    EXPECT_EQ(menu->At(2)->AttributesOrEmpty().askBlock[0].prompt, " Name?");
    EXPECT_EQ(menu->hasGopherPlusItems, 1);
}

TEST_F(FetchMenuTest, GopherPlusListing) {
    // A Gopher+ item with prefetch on asks for attributes at once; pieces
    // of 7 bytes cross every field boundary.
    ScriptedServer server(Reply(kPlusListing, 7));
    auto menu = FetchFrom(server, GopherPlus);
    ExpectPlusItems(menu.get());
    // The attributes came with the listing, so its marked entries cause no second fetch.
    EXPECT_EQ(requests, Strings{"/dir\t$\r\n"});
    EXPECT_TRUE(desktop.boxes.empty());
}

// Gopher+ entries keep names of up to 1 000 bytes, and "+" entries take
// the type of the entry above.
TEST_F(FetchMenuTest, GopherPlusEntriesKeepLongNamesAndTakeTheTypeAbove) {
    const std::string e9 = "\xc3\xa9";
    std::string name;
    // The name ends up as 600 two-byte characters. Cut at 1000 bytes it has 500 whole ones, so the
    // plain substr() below gives the right expectation.
    while (name.size() < 1200)
        name += e9;
    ScriptedServer server(Reply("+-1\r\n+INFO: 1" + name +
                                "\t/s\th\t70\t+\r\n"
                                "+INFO: +Mirror\t/s\th2\t71\t+\r\n.\r\n"));
    auto menu = FetchFrom(server, GopherPlus);
    EXPECT_EQ(Lines(menu.get()),
              (Strings{"1|" + name.substr(0, 1000) + "|/s|h|70|2", "1|Mirror|/s|h2|71|2"}));
    // The type taken from above must also choose the class of the item, not just the letter shown.
    EXPECT_NE(dynamic_cast<const CGopherDirItem*>(menu->At(1)), nullptr);
    EXPECT_TRUE(desktop.boxes.empty());
}

// Views get the names of their language codes however many codes the
// entries take turns with, named or not.
TEST_F(FetchMenuTest, GopherPlusViewsNameTheirLanguagesInAnyOrder) {
    // L2 and L4 are left out on purpose: a code without a name stands for itself as languageName.
    home.Write("CORVANE.INI", "[Languages]\nL1=One\nL3=Three\nL5=Five\nL6=Six\n");
    const std::map<std::string, std::string> names = {
        {"L1", "One"}, {"L3", "Three"}, {"L5", "Five"}, {"L6", "Six"}};
    const Strings codes = {"L1", "L2", "L3", "L4", "L5", "L6", "L1", "L4", "L6", "L2", "L1"};
    std::string reply = "+-1\r\n";
    // Each entry has two views, the second with the code three places on, wrapping round. Entry 0
    // pairs the named L1 with the unnamed L4, and entry 9 has L2 twice, as (9 + 3) % 11 is 1. A
    // name carried over from the code looked up before would show.
    for (size_t i = 0; i < codes.size(); ++i)
        reply += "+INFO: 0Doc " + std::to_string(i) + "\t/d\th\t70\t+\r\n+VIEWS:\r\n text/plain " +
                 codes[i] + ": <1k>\r\n text/plain " + codes[(i + 3) % codes.size()] + ": <2k>\r\n";
    auto menu = Fetch(reply + ".\r\n", GopherPlus);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Count(), static_cast<int>(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<CGopherView>& views =
            menu->At(static_cast<int>(i))->AttributesOrEmpty().views;
        ASSERT_EQ(views.size(), 2u);
        for (const CGopherView& view : views) {
            const auto named = names.find(view.language);
            EXPECT_EQ(view.languageName, named == names.end() ? view.language : named->second);
        }
        EXPECT_EQ(views[0].language, codes[i]);
    }
}

TEST_F(FetchMenuTest, PlainMenuWithGopherPlusItemsIsFetchedAgain) {
    const std::string plain = "1Sub\t/sub\th\t70\t+\r\n0Doc\t/doc\th\t70\t+\r\n"
                              "0Form\t/form\th\t70\t?\r\niPlain\t\th\t70\r\n.\r\n";
    // The replies are given out in the order of the connections: first the plain listing, then the
    // one with attributes. The flags and blocks checked below can come from the second alone.
    ScriptedServer server(std::vector<ServerScript>{Reply(plain), Reply(kPlusListing)});
    ASSERT_EQ(settings.FetchAttributes & ~AttrProcessAsk, 34); // the shipped setting
    auto menu = FetchFrom(server);
    ExpectPlusItems(menu.get());
    EXPECT_EQ(requests, (Strings{"/dir\r\n", "/dir\t$\r\n"}));
}

// A server that does not speak Gopher+ answers "\t$" with its plain listing;
// the plain listing is the menu, and the server is asked plainly for the
// rest of the run. An error reply or a faulty Gopher+ listing also leaves
// the plain listing as the menu, but the server is asked again next time.
TEST_F(FetchMenuTest, ServersThatDoNotAnswerAttributeListings) {
    const std::string plain = "1Sub\t/sub\th\t70\t+\r\n0Doc\t/doc\th\t70\r\n.\r\n";
    const Strings plainLines{"1|Sub|/sub|h|70|2", "0|Doc|/doc|h|70|0"};
    // "requests" and "boxes" hold what a first fetch gives. In the "--2" case the text shown has
    // lost its leading error number; the "--1" reply brings no number and is shown as error 1 too.
    struct Case {
        const char* what;
        uint16_t itemFlags;
        std::vector<ServerScript> replies;
        Strings requests;
        Strings boxes;
        bool rememberedPlain;
    } cases[] = {
        {"a Gopher+ item on a plain server", GopherPlus, {Reply(plain)}, {"/dir\t$\r\n"}, {}, true},
        {"refetch answered plainly",
         0,
         {Reply(plain), Reply(plain)},
         {"/dir\r\n", "/dir\t$\r\n"},
         {},
         true},
        {"refetch answered with an error",
         0,
         {Reply(plain), Reply("--1\r\nNo such thing\r\n")},
         {"/dir\r\n", "/dir\t$\r\n"},
         {"I'm Sorry but: (Error 1)  Item is not available.\nNo such thing\n"},
         false},
        {"refetch answered with an error to the close",
         0,
         {Reply(plain), Reply("--2\r\n1 Item not available\r\n")},
         {"/dir\r\n", "/dir\t$\r\n"},
         {"I'm Sorry but: (Error 1)  Item is not available.\nItem not available\n"},
         false},
        {"refetch with nothing in it",
         0,
         {Reply(plain), Reply("+-1\r\n")},
         {"/dir\r\n", "/dir\t$\r\n"},
         {"I'm Sorry but: Badly formed Gopher Item in Directory"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What is remembered about a server outlasts a fetch, so it is cleared or one case could
        // change the requests of the next.
        ForgetAttributeListingServers();
        desktop.boxes.clear();
        std::vector<ServerScript> replies = c.replies;
        // The same server answers both fetches below. A remembered one needs a single plain reply
        // more, any other the full set again.
        if (c.rememberedPlain)
            replies.push_back(Reply(plain));
        else
            replies.insert(replies.end(), c.replies.begin(), c.replies.end());
        ScriptedServer server(replies);
        auto menu = FetchFrom(server, c.itemFlags);
        EXPECT_EQ(Lines(menu.get()), plainLines);
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(BoxTexts(desktop), c.boxes);

        // Asked again: a server remembered as plain gets one plain request
        // and no box; any other is asked for attributes as before.
        desktop.boxes.clear();
        menu = FetchFrom(server, c.itemFlags);
        EXPECT_EQ(Lines(menu.get()), plainLines);
        // The list covers both fetches. For "refetch answered plainly" it is "/dir", "/dir" with
        // "\t$", then "/dir" once more.
        Strings again = c.requests;
        if (c.rememberedPlain)
            again.push_back("/dir\r\n");
        else
            again.insert(again.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(requests, again);
        EXPECT_EQ(BoxTexts(desktop), c.rememberedPlain ? Strings{} : c.boxes);
    }
}

TEST_F(FetchMenuTest, NoPrefetchNeverAsksForAttributes) {
    // The item and its entry are both Gopher+, so either could cause an attribute request; the
    // setting has to hold back both.
    settings.FetchAttributes = AttrNoPrefetch | AttrProcessAsk;
    ScriptedServer server(Reply("1Sub\t/sub\th\t70\t+\r\n.\r\n"));
    auto menu = FetchFrom(server, GopherPlus);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu.get()), Strings{"1|Sub|/sub|h|70|2"});
    EXPECT_EQ(requests, Strings{"/dir\r\n"});
}

// These listings fail before a first entry is read, so two boxes come up: one for the bad form and
// one for the empty result. The first reply puts 520 blanks between +INFO and its colon, the
// second starts with a block other than +INFO.
TEST_F(FetchMenuTest, BadlyFormedGopherPlusListings) {
    const std::string noColon = "+-1\r\n+INFO" + std::string(520, ' ') + ": 0A\t/a\th\t70\r\n";
    for (const std::string& reply : {noColon, std::string("+-1\r\n+DATA: 0A\t/a\th\t70\r\n")}) {
        desktop.boxes.clear();
        EXPECT_FALSE(Fetch(reply, GopherPlus));
        EXPECT_EQ(
            BoxTexts(desktop),
            (Strings{"I'm Sorry but: Badly formed Gopher Item in Directory", kNoInformation}));
    }
    // An error reply is shown by the reply reader, then the empty directory.
    desktop.boxes.clear();
    EXPECT_FALSE(Fetch("--1\r\nGone\r\n.\r\n", GopherPlus));
    EXPECT_EQ(
        BoxTexts(desktop),
        (Strings{"I'm Sorry but: (Error 1)  Item is not available.\nGone\n", kNoInformation}));
}

// Once an entry has been read, a fault or an early close ends the listing quietly: the entries so
// far are the menu and no box comes up. What follows the fault is lost, as entry B after "xyz"
// shows. In the byte count case 40 bytes are announced but 24 arrive, and the dot line ends the
// listing.
TEST_F(FetchMenuTest, GopherPlusListingsThatEndEarly) {
    struct Case {
        const char* what;
        std::string reply;
        Strings lines;
    } cases[] = {
        {"close after a +INFO header",
         "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+INFO: ",
         {"0|A|/a|h|70|2"}},
        {"close after +INFO without colon",
         "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+INFO",
         {"0|A|/a|h|70|2"}},
        {"dot while a byte count was announced",
         "+40\r\n+INFO: 0A\t/a\th\t70\t+\r\n.\r\n",
         {"0|A|/a|h|70|2"}},
        {"garbage after an entry",
         "+-2\r\n+INFO: 0A\t/a\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n"
         "xyz\r\n+INFO: 0B\t/b\th\t70\r\n",
         {"0|A|/a|h|70|50"}},
        {"entry that cannot be read",
         "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+INFO: .\r\n",
         {"0|A|/a|h|70|2"}},
        {"last entry ends right after its host",
         "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+INFO: 0B\t/b\th2",
         {"0|A|/a|h|70|2", "0|B|/b|h2|70|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.clear();
        auto menu = Fetch(c.reply, GopherPlus);
        EXPECT_EQ(Lines(menu.get()), c.lines);
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

// Where an End falls decides what comes back.
TEST_F(FetchMenuTest, EndedPlainListings) {
    // A line that an End cuts off is dropped even when its host is complete: "0B\t/b\th\t7" gives
    // no entry, though a close by the server after the host would have kept one. This keeps a
    // half-received port such as 7 out of the menu.
    struct Case {
        const char* what;
        std::string sent;
        Strings lines; // empty: no menu, "no information"
    } cases[] = {
        {"dot line sent, connection held", "0A\t/a\th\t70\r\n.\r\n", {"0|A|/a|h|70|0"}},
        {"stop in the first field", "0A\t/a\th\t70\r\n1B", {"0|A|/a|h|70|0"}},
        {"stop in the rest of the line", "0A\t/a\th\t70\r\n0B\t/b\th\t7", {"0|A|/a|h|70|0"}},
        {"stop in the selector", "0A\t/a\th\t70\r\n0B\t/b", {"0|A|/a|h|70|0"}},
        {"stop in the first line", "0B\t/b", {}},
    };
    settings.FetchAttributes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.clear();
        // The stop is tied to the number of bytes sent. The server then holds the connection, so
        // in the cases without a dot line the stop is what ends the fetch, not a close.
        StopAfter(c.sent.size(), Ended);
        ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(c.sent), HoldOpen()});
        auto menu = FetchFrom(server);
        EXPECT_EQ(Lines(menu.get()), c.lines);
        EXPECT_EQ(BoxTexts(desktop), c.lines.empty() ? Strings{kNoInformation} : Strings{});
        // The stop must not stay behind on the slot once the fetch has returned.
        EXPECT_EQ(GetSlotState(0), Idle);
    }
}

// The entry's views block is complete when the End comes, so the entry keeps its attributes: 2 +
// 16 + 32 = 50.
TEST_F(FetchMenuTest, EndedGopherPlusListingKeepsItsItems) {
    const std::string sent = "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n";
    StopAfter(sent.size(), Ended);
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(sent), HoldOpen()});
    auto menu = FetchFrom(server, GopherPlus);
    EXPECT_EQ(Lines(menu.get()), Strings{"0|A|/a|h|70|50"});
    EXPECT_TRUE(desktop.boxes.empty());
}

// Entries that had fully arrived are thrown away too, and unlike an End with nothing read, an
// Abort does not bring up the "no information" box. The flags send the cases through the plain
// reader and the Gopher+ reader.
TEST_F(FetchMenuTest, AbortDiscardsWithoutMessage) {
    settings.FetchAttributes = 0;
    const struct {
        uint16_t flags;
        std::string sent;
    } cases[] = {
        {0, "0A\t/a\th\t70\r\n"},
        {GopherPlus, "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n"},
        {GopherPlus, "+-1\r\n"}, // while the first +INFO header is awaited
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        desktop.boxes.clear();
        StopAfter(c.sent.size(), Aborted);
        ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(c.sent), HoldOpen()});
        EXPECT_FALSE(FetchFrom(server, c.flags));
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(GetSlotState(0), Idle);
    }
}

TEST_F(FetchMenuTest, AbortWhileALongListingArrives) {
    settings.FetchAttributes = 0;
    desktop.waitPassMilliseconds = 20;
    // The abort is set from within the fetch's own waiting, once the counter has passed 5000, so
    // it falls while entries are still coming in.
    desktop.onWaitPass = [this] {
        if (counter.count > 5000)
            SetSlotState(0, Aborted);
        return true;
    };
    // The listing has no dot line and no close, so a fetch that missed the abort would not return.
    ScriptedServer server(
        ServerScript{ReceiveUntil("\n"), SendForever("0Item\t/sel\thost\t70\r\n")});
    EXPECT_FALSE(FetchFrom(server));
    EXPECT_TRUE(desktop.boxes.empty());
}

// Random bytes with a bias towards the characters that matter: never a
// crash, never a hang.
TEST_F(FetchMenuTest, HostileListingsNeverCrash) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    // Tabs and line ends are listed several times to come up more often, which gives more lines
    // that look like entries. The NUL is added apart from the literal.
    const std::string alphabet =
        "\t\t\t\r\n\n.+:?!<>01i7 $-"s + std::string(1, '\0') + "INFOVIEWSADMINASK";
    for (int round = 0; round < 40; ++round) {
        // Odd rounds get a valid Gopher+ header and the start of an entry, so the random bytes
        // reach the attribute reader instead of failing at the first character.
        std::string reply = round % 2 ? "+-1\r\n+INFO: " : "";
        const size_t length = random() % 600;
        for (size_t i = 0; i < length; ++i)
            reply += alphabet[random() % alphabet.size()];
        desktop.boxes.clear();
        auto menu = Fetch(reply, round % 2 ? GopherPlus : 0);
        // A fetch has two valid outcomes: a menu with at least one entry, or no menu and a box
        // that says why.
        if (menu) {
            EXPECT_GT(menu->Count(), 0);
            for (const auto& item : menu->items) {
                EXPECT_LE(item->displayName.size(), 99u);
                EXPECT_LE(item->selector.size(), 1023u);
                EXPECT_LE(item->host.size(), 99u);
            }
        } else {
            EXPECT_FALSE(desktop.boxes.empty());
        }
    }
}

} // namespace
} // namespace corvane::test
