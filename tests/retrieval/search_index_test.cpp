/*
 * Runs CGopherIndexItem::SearchIndex against a scripted loopback server and a scripted desktop,
 * then checks the request sent, the menu returned, the dialogs shown and the item's own changes.
 * The Search helper starts a server for one reply, points the item at its port and keeps what the
 * server received in `request`. The last search text is state outside the items, so SetUp clears
 * it before each test. Abort and end cases bypass the helper, because they need a server that
 * keeps the connection open.
 */
#include "retrieval/search_index.h"
#include "retrieval_fixture.h"

namespace corvane::test {
namespace {

using Strings = std::vector<std::string>;

// Two complete entries and the lone dot that ends a menu; the default reply when a test only cares
// about the request or the words.
const char* const kAnswer = "0Map 1\t/maps/1\th\t70\r\n0Map 2\t/maps/2\th\t70\r\n.\r\n";

class SearchIndexTest : public RetrievalTest {
protected:
    void SetUp() override {
        RetrievalTest::SetUp();
        // This text prefills the next dialog, so words left by an earlier test would change the
        // expected indexDialogTexts.
        SetLastSearchText("");
    }
    std::unique_ptr<CGopherMenu> Search(CGopherIndexItem& item,
                                        const std::string& answer = kAnswer) {
        ScriptedServer server(Reply(answer));
        item.port = server.port();
        // The last argument must not reach the wire: tests compare the whole request, so any trace
        // of it would fail them.
        auto menu = item.SearchIndex(settings, "application/gopher-index", "\t+ignored");
        // Without a connection there is nothing to read, and `request` is emptied so that a
        // previous search's request cannot be mistaken for this one.
        request = server.Connections() > 0 ? server.Received(0) : "";
        return menu;
    }
    std::string request;
};

TEST_F(SearchIndexTest, AsksForWordsAndSearches) {
    CGopherIndexItem item("Library Search", 0, "127.0.0.1", "/search");
    desktop.indexAnswers = {std::string("maps of Europe")};
    auto menu = Search(item);
    ASSERT_TRUE(menu);
    EXPECT_EQ(request, "/search\tmaps of Europe\r\n");
    EXPECT_EQ(desktop.indexDialogTexts, Strings{""});
    EXPECT_EQ(Lines(menu.get()), (Strings{"0|Map 1|/maps/1|h|70|0", "0|Map 2|/maps/2|h|70|0"}));
    EXPECT_EQ(menu->title, "Library Search (Index:maps of Europe)");
    EXPECT_EQ(item.displayName, "Library Search (Index:maps of Europe)");
    auto* source = dynamic_cast<CGopherIndexItem*>(menu->sourceItem.get());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->searchWords, "maps of Europe");
    EXPECT_EQ(source->displayName, "Library Search (Index:maps of Europe)");
    EXPECT_TRUE(desktop.boxes.empty());

    // The second search starts from the words of the first.
    CGopherIndexItem again("Library Search", 0, "127.0.0.1", "/search");
    desktop.indexAnswers = {std::string("rivers")};
    ASSERT_TRUE(Search(again));
    EXPECT_EQ(desktop.indexDialogTexts, (Strings{"", "maps of Europe"}));
    EXPECT_EQ(LastSearchText(), "rivers");
}

TEST_F(SearchIndexTest, EmptyWordsAskAgainAndCancelGivesNothing) {
    SetLastSearchText("old words");
    CGopherIndexItem item("Search", 0, "127.0.0.1", "/search");
    // The empty answer triggers the message box and a second dialog; nullopt then stands for
    // cancelling it.
    desktop.indexAnswers = {std::string(""), std::nullopt};
    EXPECT_FALSE(Search(item));
    EXPECT_EQ(desktop.indexDialogTexts, (Strings{"old words", ""}));
    EXPECT_EQ(BoxTexts(desktop), Strings{"I'm Sorry but: Please give me a string"});
    EXPECT_EQ(LastSearchText(), "");
    EXPECT_EQ(request, ""); // nothing was sent
    EXPECT_EQ(item.displayName, "Search");
}

TEST_F(SearchIndexTest, KeptWordsSearchAtOnce) {
    // As read back from a bookmark: the words follow a tab in the selector.
    CGopherIndexItem item("Search (Index:gopher clients)", 0, "127.0.0.1",
                          "/search\tgopher clients");
    auto menu = Search(item);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(desktop.indexDialogTexts.empty());
    EXPECT_EQ(request, "/search\tgopher clients\r\n");
    // The suffix is appended to whatever displayName holds, so a name that already carries it
    // shows it twice.
    EXPECT_EQ(menu->title, "Search (Index:gopher clients) (Index:gopher clients)");
}

TEST_F(SearchIndexTest, LongWordsAreCut) {
    CGopherIndexItem item("Search", 0, "127.0.0.1", "/s");
    desktop.indexAnswers = {std::string(300, 'w')};
    ASSERT_TRUE(Search(item));
    // 300 characters go in and 254 remain, both in the item and in the request.
    EXPECT_EQ(item.searchWords, std::string(254, 'w'));
    EXPECT_EQ(request, "/s\t" + std::string(254, 'w') + "\r\n");
}

TEST_F(SearchIndexTest, EmptyAnswersAndAborts) {
    CGopherIndexItem item("Search", 0, "127.0.0.1", "/s", nullptr);
    // Preset words skip the dialog, so no indexAnswers are needed here.
    item.searchWords = "x";
    EXPECT_FALSE(Search(item, ".\r\n"));
    EXPECT_EQ(BoxTexts(desktop), Strings{kNoInformation});

    desktop.boxes.clear();
    // A cut last entry is dropped; the entries before it stay.
    EXPECT_EQ(Lines(Search(item, "0A\t/a\th\t70\r\n0B\t/b").get()), Strings{"0|A|/a|h|70|0"});
    EXPECT_TRUE(desktop.boxes.empty());

    desktop.boxes.clear();
    const std::string sent = "0A\t/a\th\t70\r\n";
    StopAfter(sent.size(), Aborted);
    // HoldOpen withholds both the closing dot and the disconnect, so the slot state set by
    // StopAfter has to finish the transfer. Aborted discards even the complete entry.
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(sent), HoldOpen()});
    item.port = server.port();
    EXPECT_FALSE(item.SearchIndex(settings, "", ""));
    EXPECT_TRUE(desktop.boxes.empty());

    // Same bytes, but Ended keeps the entry that had arrived.
    StopAfter(sent.size(), Ended);
    ScriptedServer ended(ServerScript{ReceiveUntil("\n"), SendPiece(sent), HoldOpen()});
    item.port = ended.port();
    auto menu = item.SearchIndex(settings, "", "");
    EXPECT_EQ(Lines(menu.get()), Strings{"0|A|/a|h|70|0"});
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SearchIndexTest, NoGopherPlusRequestIsAdded) {
    CGopherIndexItem item("Search", 0, "127.0.0.1", "/s");
    // Even with the flag set and a plus item in the answer, the request stays the plain selector,
    // tab and words.
    item.flags = GopherPlus;
    item.searchWords = "w";
    ASSERT_TRUE(Search(item, "1A\t/a\th\t70\t+\r\n.\r\n"));
    EXPECT_EQ(request, "/s\tw\r\n");
}

} // namespace
} // namespace corvane::test
