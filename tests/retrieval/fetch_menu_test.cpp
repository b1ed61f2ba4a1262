#include "items/item_images.h"
#include "retrieval/menu_readers.h"
#include "retrieval_fixture.h"

#include <random>

namespace corvane::test {
namespace {

using namespace std::string_literals;

using Strings = std::vector<std::string>;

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
        requests.clear();
        for (int i = 0; i < server.Connections(); ++i)
            requests.push_back(server.Received(static_cast<size_t>(i)));
        return menu;
    }
    Strings requests;
};

TEST_F(FetchMenuTest, PlainListings) {
    const std::string long150(150, 'n');
    const std::string long300(300, 'x');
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
        {"host cut by the close", "0A\t/a\th", {"0|A|/a|h|70|0"}},
        {"no dot line, server closes", "0A\t/a\th\t70\r\n", {"0|A|/a|h|70|0"}},
        {"display name cut to 99",
         "0" + long150 + "\t/a\th\t70\r\n.\r\n",
         {"0|" + std::string(99, 'n') + "|/a|h|70|0"}},
        {"LF line ends and port text", "iInfo\t\t\t 12abc\n", {"i|Info|||12|0"}},
        {"port wraps to 16 bits", "0A\t/a\th\t65607\r\n.\r\n", {"0|A|/a|h|71|0"}},
        {"mark after a tab at the end", "0A\t/a\th\t70\t", {"0|A|/a|h|70|0"}},
        {"line break inside fields", "0A\r\nB\t/a\r\n\th\t70\r\n.\r\n", {"0|A\r\nB|/a\r\n|h|70|0"}},
        {"NUL bytes are kept", "0A\0B\t/\0a\th\t70\r\n.\r\n"s, {"0|A\0B|/\0a|h|70|0"s}},
        {"empty first field", "\t/a\th\t70\r\n.\r\n", {"\0||/a|h|70|0"s}},
    };
    settings.FetchAttributes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.clear();
        auto menu = Fetch(c.reply);
        ASSERT_TRUE(menu);
        EXPECT_EQ(Lines(menu.get()), c.lines);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(requests, Strings{"/dir\r\n"});
    }
}

TEST_F(FetchMenuTest, MenuBelongsToTheItem) {
    settings.FetchAttributes = 0;
    auto menu = Fetch("0About\t0/about\th\t70\r\n1Sub\t/s\th\t70\t+\r\n.\r\n");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->sourceItem);
    EXPECT_EQ(menu->sourceItem->displayName, "Top");
    EXPECT_EQ(menu->title, "Top");
    EXPECT_EQ(menu->hasGopherPlusItems, 1);
    const CGopherItem* about = menu->At(0);
    EXPECT_NE(dynamic_cast<const CGopherDocItem*>(about), nullptr);
    EXPECT_EQ(about->marker, nullptr);
    const CGopherItem* sub = menu->At(1);
    EXPECT_NE(dynamic_cast<const CGopherDirItem*>(sub), nullptr);
    EXPECT_STREQ(sub->marker, kImagePlus);
    EXPECT_STREQ(sub->markerPressed, kImagePlusPressed);
}

TEST_F(FetchMenuTest, FieldsLongerThanTheirBuffers) {
    settings.FetchAttributes = 0;
    // Field 1 holds 254 bytes; the rest of an over-long first field becomes
    // the selector and the fields shift.
    const std::string first = "0" + std::string(253, 'd');
    auto menu = Fetch(first + "REST\tsel\thost\t70\r\n.\r\n");
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu.get()), Strings{"0|" + std::string(99, 'd') + "|REST|sel|0|0"});

    // The rest of a line holds 254 bytes; what follows is the next entry.
    const std::string rest = "70\t+" + std::string(250, 'z');
    menu = Fetch("0A\t/a\th\t" + rest + "1Next\t/n\th2\t71\r\n.\r\n");
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu.get()), (Strings{"0|A|/a|h|70|2", "1|Next|/n|h2|71|0"}));

    // Selectors hold 1023 bytes, hosts 99.
    const std::string selector(1030, 's');
    menu = Fetch("0A\t" + selector + "\th\t70\r\n.\r\n");
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->Count(), 1);
    EXPECT_EQ(menu->At(0)->selector, std::string(1023, 's'));
    EXPECT_EQ(menu->At(0)->host, "sssssss");

    const std::string host(120, 'h');
    menu = Fetch("0A\t/a\t" + host + "\t70\r\n.\r\n");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->At(0)->host, std::string(99, 'h'));
}

TEST_F(FetchMenuTest, EmptyOrBrokenListings) {
    settings.FetchAttributes = 0;
    const char* replies[] = {
        ".\r\n",
        "",
        "no tabs at all\r\n",
        "0A\t/a\th\t70\r\n0Broken\t/b", // breaks off in its selector
        "\r\n\r\n",                     // first field "\r\n\r\n" swallows to the end, no selector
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

TEST_F(FetchMenuTest, OtherKindsRefuse) {
    CGopherDocItem doc('0', "Doc", 70, "127.0.0.1", "/d");
    EXPECT_FALSE(doc.FetchMenu(settings, "", "", false));
    CGopherDirItem dir("Dir", 70, "127.0.0.1", "/d");
    EXPECT_FALSE(dir.SearchIndex(settings, "", ""));
    EXPECT_EQ(BoxTexts(desktop), (Strings{"I'm Sorry but: Directory Item invalid alternative view",
                                          "I'm Sorry but: Index item invalid alternative view"}));
}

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

void ExpectPlusItems(const CGopherMenu* menu) {
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu), (Strings{"1|Sub|/sub|h|70|50", "0|Doc|/doc|h|70|18",
                                    "0|Form|/form|h|70|22", "i|Plain||h|70|0"}));
    EXPECT_STREQ(menu->At(0)->marker, kImageViews);
    EXPECT_STREQ(menu->At(0)->markerPressed, kImageViewsPressed);
    EXPECT_EQ(menu->At(1)->marker, nullptr);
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
    EXPECT_EQ(requests, Strings{"/dir\t$\r\n"});
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(FetchMenuTest, PlainMenuWithGopherPlusItemsIsFetchedAgain) {
    const std::string plain = "1Sub\t/sub\th\t70\t+\r\n0Doc\t/doc\th\t70\t+\r\n"
                              "0Form\t/form\th\t70\t?\r\niPlain\t\th\t70\r\n.\r\n";
    ScriptedServer server(std::vector<ServerScript>{Reply(plain), Reply(kPlusListing)});
    ASSERT_EQ(settings.FetchAttributes & ~AttrProcessAsk, 34); // the shipped setting
    auto menu = FetchFrom(server);
    ExpectPlusItems(menu.get());
    EXPECT_EQ(requests, (Strings{"/dir\r\n", "/dir\t$\r\n"}));
}

TEST_F(FetchMenuTest, NoPrefetchNeverAsksForAttributes) {
    settings.FetchAttributes = AttrNoPrefetch | AttrProcessAsk;
    ScriptedServer server(Reply("1Sub\t/sub\th\t70\t+\r\n.\r\n"));
    auto menu = FetchFrom(server, GopherPlus);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Lines(menu.get()), Strings{"1|Sub|/sub|h|70|2"});
    EXPECT_EQ(requests, Strings{"/dir\r\n"});
}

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
    struct Case {
        const char* what;
        std::string sent;
        Strings lines; // empty: no menu, "no information"
    } cases[] = {
        {"dot line sent, connection held", "0A\t/a\th\t70\r\n.\r\n", {"0|A|/a|h|70|0"}},
        {"stop in the first field", "0A\t/a\th\t70\r\n1B", {"0|A|/a|h|70|0"}},
        {"stop in the rest of the line",
         "0A\t/a\th\t70\r\n0B\t/b\th\t7",
         {"0|A|/a|h|70|0", "0|B|/b|h|70|0"}},
        {"stop in the selector", "0A\t/a\th\t70\r\n0B\t/b", {}},
        {"stop in the host", "0A\t/a\th\t70\r\n0B\t/b\th", {}},
    };
    settings.FetchAttributes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.boxes.clear();
        StopAfter(c.sent.size(), Ended);
        ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(c.sent), HoldOpen()});
        auto menu = FetchFrom(server);
        EXPECT_EQ(Lines(menu.get()), c.lines);
        EXPECT_EQ(BoxTexts(desktop), c.lines.empty() ? Strings{kNoInformation} : Strings{});
        EXPECT_EQ(GetSlotState(0), Idle);
    }
}

TEST_F(FetchMenuTest, EndedGopherPlusListingKeepsItsItems) {
    const std::string sent = "+-1\r\n+INFO: 0A\t/a\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1k>\r\n";
    StopAfter(sent.size(), Ended);
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(sent), HoldOpen()});
    auto menu = FetchFrom(server, GopherPlus);
    EXPECT_EQ(Lines(menu.get()), Strings{"0|A|/a|h|70|50"});
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(FetchMenuTest, AbortDiscardsWithoutMessage) {
    settings.FetchAttributes = 0;
    const struct {
        uint16_t flags;
        std::string sent;
    } cases[] = {
        {0, "0A\t/a\th\t70\r\n.\r\n"},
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
    desktop.onWaitPass = [this] {
        if (counter.count > 5000)
            SetSlotState(0, Aborted);
        return true;
    };
    ScriptedServer server(
        ServerScript{ReceiveUntil("\n"), SendForever("0Item\t/sel\thost\t70\r\n")});
    EXPECT_FALSE(FetchFrom(server));
    EXPECT_TRUE(desktop.boxes.empty());
}

// Random bytes with a bias towards the characters that matter: never a
// crash, never a hang.
TEST_F(FetchMenuTest, HostileListingsNeverCrash) {
    std::mt19937 random(1234);
    const std::string alphabet =
        "\t\t\t\r\n\n.+:?!<>01i7 $-"s + std::string(1, '\0') + "INFOVIEWSADMINASK";
    for (int round = 0; round < 40; ++round) {
        std::string reply = round % 2 ? "+-1\r\n+INFO: " : "";
        const size_t length = random() % 600;
        for (size_t i = 0; i < length; ++i)
            reply += alphabet[random() % alphabet.size()];
        desktop.boxes.clear();
        auto menu = Fetch(reply, round % 2 ? GopherPlus : 0);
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
