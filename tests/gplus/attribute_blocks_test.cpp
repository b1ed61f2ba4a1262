/*
 * Feeds scripted replies from local servers to the Gopher+ attribute code and checks what ends up
 * in the item. Some tests use Parse, which opens a connection, passes its slot to
 * ParseAttributeBlocks and leaves the two counts in the fixture. Others call FetchItemAttributes,
 * which sends the request itself and deals with the status line too. Both ways store texts, views,
 * questions and header items in the item, while message boxes are recorded by the desktop.
 * Connection slots outlive a test, so TearDown closes them all, even after a failed ASSERT.
 */
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/item_images.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "retrieval/plus_memory.h"
#include "support/result_printers.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class AttributeBlocksTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int slot = 0; slot < kSlotCount; ++slot)
            CloseConnection(slot);
    }

    // Parses `blocks` as served after a request; `after` gets what the
    // connection still holds.
    AttributeBlocksEnd Parse(CGopherItem& item, const std::string& blocks, int32_t length,
                             std::string* after = nullptr) {
        // The blocks are served without a status line: the slot goes straight to the parser, and
        // `length` says how the data ends.
        ScriptedServer server(Reply(blocks));
        const int slot = OpenConnection("127.0.0.1", "t", server.port(), NetUseVendor);
        EXPECT_GE(slot, 0);
        SendString(slot, "x\r\n");
        // A count the parse never writes shows up as -5 instead of passing for an expected 0.
        blockCount = askCount = -5;
        const AttributeBlocksEnd result =
            item.ParseAttributeBlocks(slot, length, &blockCount, &askCount);
        // Has to come before the close. One read of at most 256 bytes covers the short tails used
        // here; end of data or an error gives an empty string.
        if (after) {
            char rest[256];
            const int r = ReadBytes(slot, rest, sizeof rest);
            after->assign(rest, r > 0 ? static_cast<size_t>(r) : 0);
        }
        CloseConnection(slot);
        return result;
    }

    TempHome home;
    ScriptedDesktop desktop;
    int16_t blockCount = 0;
    int16_t askCount = 0;
};

// The dot line ends the blocks only in a dot-terminated reply; with a byte count or a read until
// close it fails as a bad header. A block header adds one to the block count even if the block is
// unknown, but the +INFO line of the next entry adds nothing. In the ASK row three lines arrive,
// `Bogus` is dropped, and the count is 2.
TEST_F(AttributeBlocksTest, ResultsAndCounters) {
    constexpr AttributeBlocksEnd kEnded = AttributeBlocksEnd::ReplyEnded;
    constexpr AttributeBlocksEnd kFailed = AttributeBlocksEnd::Failed;
    constexpr AttributeBlocksEnd kNext = AttributeBlocksEnd::NextItem;
    struct Case {
        const char* what;
        std::string blocks;
        int32_t length;
        AttributeBlocksEnd result;
        int16_t blocks_, asks;
    } cases[] = {
        {"dot with a dot-terminated reply", ".\r\n", LengthDotTerminated, kEnded, 0, 0},
        {"dot with a byte count", ".\r\n", 100, kFailed, 0, 0},
        {"dot until close", ".\r\n", LengthToClose, kFailed, 0, 0},
        {"empty line for a header", "\r\n+VIEWS:\r\n", LengthDotTerminated, kFailed, 0, 0},
        {"nothing at all", "", LengthDotTerminated, kEnded, 0, 0},
        {"unknown block is skipped but counted", "+FOO:\r\n bar\r\n baz\r\n.\r\n",
         LengthDotTerminated, kEnded, 1, 0},
        {"end of data inside a block", "+VIEWS:\r\n text/plain: <1k>\r\n", LengthToClose, kEnded, 1,
         0},
        {"end of data after a blank", "+VIEWS:\r\n ", LengthToClose, kEnded, 1, 0},
        {"header without colon swallows the rest", "+VIEWS\r\n text/plain: <1k>\r\n", LengthToClose,
         kEnded, 1, 0},
        {"ASK lines: unknown keywords dropped",
         "+ASK:\r\n Ask: Name?\r\n Bogus: x\r\n Choose: Pick\tA\tB\r\n.\r\n", LengthDotTerminated,
         kEnded, 1, 2},
        {"next entry", "+VIEWS:\r\n text/plain: <1k>\r\n+INFO: 0Next\t/n\th\t70\r\n", LengthToClose,
         kNext, 1, 0},
        {"garbage where a header is due", "+VIEWS:\r\n text/plain: <1k>\r\nxyz\r\n", LengthToClose,
         kFailed, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGopherItem item;
        EXPECT_EQ(Parse(item, c.blocks, c.length), c.result);
        EXPECT_EQ(blockCount, c.blocks_);
        EXPECT_EQ(askCount, c.asks);
        EXPECT_EQ(item.AttributesOrEmpty().askBlock.size(), static_cast<size_t>(c.asks));
    }
    EXPECT_TRUE(desktop.boxes.empty());
}

// The parse stops right at the type character `0`, so the caller can read the next entry as an
// ordinary menu line. The INFO header is not counted as a block.
TEST_F(AttributeBlocksTest, InfoHeaderConsumesItsBlank) {
    CGopherItem item;
    std::string after;
    EXPECT_EQ(Parse(item, "+INFO: 0Next\t/n\th\t70\r\n", LengthToClose, &after),
              AttributeBlocksEnd::NextItem);
    EXPECT_EQ(after, "0Next\t/n\th\t70\r\n");
    EXPECT_EQ(blockCount, 0);
}

// Stored text loses the blank that starts each line and has a bare line feed for CR LF, so a line
// holding just the blank becomes an empty one. Sizes use factors of 1024: <12K> gives 12 * 1024 =
// 12288, and <1.5M> gives 1.5 * 1048576 = 1572864.
TEST_F(AttributeBlocksTest, TextsViewsAndHeaderItems) {
    CGopherItem item;
    const std::string blocks = "+ADMIN: 1Admin menu\t/adm\tadm.host\t71\t+\r\n"
                               " Admin: A\r\n"
                               " Mod-Date: B\r\n"
                               "+ABSTRACT: 0About\t/about\tab.host\t72\r\n"
                               " First line\r\n"
                               " \r\n"
                               "+VIEWS:\r\n"
                               " text/plain: <12K>\r\n"
                               " application/postscript En_US: <1.5M>\r\n"
                               ".\r\n";
    EXPECT_EQ(Parse(item, blocks, LengthDotTerminated), AttributeBlocksEnd::ReplyEnded);
    EXPECT_EQ(blockCount, 3);
    EXPECT_EQ(item.AttributesOrEmpty().adminText, "Admin: A\nMod-Date: B\n");
    EXPECT_EQ(item.AttributesOrEmpty().abstractText, "First line\n\n");
    ASSERT_TRUE(item.AttributesOrEmpty().adminItem);
    EXPECT_EQ(item.AttributesOrEmpty().adminItem->type, '1');
    EXPECT_EQ(item.AttributesOrEmpty().adminItem->displayName, "Admin menu");
    EXPECT_EQ(item.AttributesOrEmpty().adminItem->host, "adm.host");
    EXPECT_EQ(item.AttributesOrEmpty().adminItem->port, 71);
    EXPECT_TRUE(item.AttributesOrEmpty().adminItem->Has(GopherPlus));
    ASSERT_TRUE(item.AttributesOrEmpty().abstractItem);
    EXPECT_EQ(item.AttributesOrEmpty().abstractItem->selector, "/about");
    ASSERT_EQ(item.AttributesOrEmpty().views.size(), 2u);
    EXPECT_EQ(item.AttributesOrEmpty().views[0].viewType, "text/plain");
    EXPECT_EQ(item.AttributesOrEmpty().views[0].language, "");
    EXPECT_EQ(item.AttributesOrEmpty().views[0].sizeBytes, 12288);
    EXPECT_EQ(item.AttributesOrEmpty().views[1].language, "En_US");
    EXPECT_EQ(item.AttributesOrEmpty().views[1].sizeBytes, 1572864);
}

// The item of an ADMIN or ABSTRACT header comes from the header line alone.
TEST_F(AttributeBlocksTest, HeaderItemsNeverReadPastTheirLine) {
    const struct {
        const char* what;
        std::string header;
    } cases[] = {
        {"blank before CR LF", "+ADMIN: \r\n"},
        {"blanks and a tab", "+ADMIN:  \t \r\n"},
        {"a line lacking fields", "+ADMIN: 1Admin\t/a\r\n"},
        {"a cut entry", "+ADMIN: 1Admin\t/a\tadm.host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGopherItem item;
        // A header without its line end is the last thing sent, so the reply ends there. The other
        // rows go on with a text line and the next entry: if the parser looked there for the
        // missing fields, adminText or `after` would come out short.
        const bool cut = c.header.back() != '\n';
        const std::string blocks =
            c.header + (cut ? "" : " Admin: A\r\n+INFO: 0Next\t/n\th\t70\r\n");
        std::string after;
        EXPECT_EQ(Parse(item, blocks, LengthToClose, &after),
                  cut ? AttributeBlocksEnd::ReplyEnded : AttributeBlocksEnd::NextItem);
        EXPECT_FALSE(item.AttributesOrEmpty().adminItem);
        EXPECT_EQ(item.AttributesOrEmpty().adminText, cut ? "" : "Admin: A\n");
        EXPECT_EQ(after, cut ? "" : "0Next\t/n\th\t70\r\n");
    }
}

TEST_F(AttributeBlocksTest, AttributeTextIsBounded) {
    // 1 MiB of text per item; the parse stops at the line that would pass it.
    CGopherItem item;
    const std::string line = " " + std::string(500, 'a') + "\r\n";
    std::string blocks = "+ABSTRACT:\r\n";
    for (int i = 0; i < 2200; ++i)
        blocks += line;
    EXPECT_EQ(Parse(item, blocks + ".\r\n", LengthDotTerminated), AttributeBlocksEnd::Cut);
    // A stored line takes 501 bytes, 500 letters and a line feed. 1048576 / 501 rounds down to
    // 2092 lines, or 1048092 bytes; one more line would make 1048593. Text is kept in whole lines.
    EXPECT_EQ(item.AttributesOrEmpty().abstractText.size(), (1024u * 1024u / 501u) * 501u);
}

// The empty ABSTRACT block is the delicate case, as the next header follows at once. A parser that
// expected CR LF after the colon, or read on to find a header item, could lose the +VIEWS line,
// and the count would miss 3.
TEST_F(AttributeBlocksTest, LineFeedOnlyHeadersLoseNoLine) {
    CGopherItem item;
    const std::string blocks = "+ADMIN:\n Admin: A\n+ABSTRACT:\n+VIEWS:\n text/plain: <1k>\n.\n";
    EXPECT_EQ(Parse(item, blocks, LengthDotTerminated), AttributeBlocksEnd::ReplyEnded);
    EXPECT_EQ(item.AttributesOrEmpty().adminText, "Admin: A\n");
    EXPECT_EQ(item.AttributesOrEmpty().abstractText, "");
    ASSERT_EQ(item.AttributesOrEmpty().views.size(), 1u);
    EXPECT_EQ(blockCount, 3);
}

TEST_F(AttributeBlocksTest, LongLinesComeInPieces) {
    // A line longer than 511 characters ends the parse at its next piece.
    CGopherItem item;
    const std::string blocks = "+ABSTRACT:\r\n " + std::string(600, 'a') + "\r\n.\r\n";
    EXPECT_EQ(Parse(item, blocks, LengthDotTerminated), AttributeBlocksEnd::Failed);
    // The limit applies after the leading blank: 511 letters are kept and closed with a line feed.
    // The other 89 arrive as a new piece starting with `a`, which is neither a blank nor a header,
    // hence the failure.
    EXPECT_EQ(item.AttributesOrEmpty().abstractText, std::string(511, 'a') + "\n");
}

const char* const kWorkedExample = "+-1\r\n"
                                   "+INFO: 0Paper\t/paper\thost\t70\t+\r\n"
                                   "+ADMIN:\r\n"
                                   " Admin: A\r\n"
                                   " Mod-Date: B\r\n"
                                   "+VIEWS:\r\n"
                                   " text/plain En_US: <2K>\r\n"
                                   " application/postscript En_US: <100K>\r\n"
                                   "+ABSTRACT:\r\n"
                                   " A short paper.\r\n"
                                   ".\r\n";

TEST_F(AttributeBlocksTest, FetchItemAttributesWorkedExample) {
    // Sent five bytes at a time, so headers and text lines arrive split.
    ScriptedServer server(Reply(kWorkedExample, 5));
    CGopherSetup settings;
    auto item = CreateItem('0', "Paper", server.port(), "127.0.0.1", "/paper", '+');
    item->FetchItemAttributes(settings);
    EXPECT_EQ(server.Received(0), "/paper\t!\r\n");
    EXPECT_EQ(item->displayName, "Paper"); // the INFO line is dropped
    EXPECT_EQ(item->AttributesOrEmpty().adminText, "Admin: A\nMod-Date: B\n");
    ASSERT_EQ(item->AttributesOrEmpty().views.size(), 2u);
    EXPECT_EQ(item->AttributesOrEmpty().views[0].viewType, "text/plain");
    EXPECT_EQ(item->AttributesOrEmpty().views[0].sizeBytes, 2048);
    EXPECT_EQ(item->AttributesOrEmpty().views[1].viewType, "application/postscript");
    EXPECT_EQ(item->AttributesOrEmpty().views[1].sizeBytes, 102400);
    EXPECT_EQ(item->AttributesOrEmpty().abstractText, "A short paper.\n");
    EXPECT_FALSE(item->AttributesOrEmpty().adminItem);
    EXPECT_FALSE(item->AttributesOrEmpty().abstractItem);
    EXPECT_TRUE(item->Has(AttributesFetched));
    EXPECT_TRUE(item->Has(HasViews));
    EXPECT_STREQ(item->marker, kImageViews);
    EXPECT_TRUE(desktop.boxes.empty());

    // Fetched once: no second request.
    item->FetchItemAttributes(settings);
    EXPECT_EQ(server.Connections(), 1);
}

// AttributesFetched tells the outcomes apart. An error reply or a failed connection leaves it
// unset, so a later call asks again; a reply that parses badly or comes from a plain server sets
// it. Recorded boxes pile up across the steps until they are cleared.
TEST_F(AttributeBlocksTest, FetchItemAttributesFailures) {
    CGopherSetup settings;
    // Not a Gopher+ item: nothing is asked.
    ScriptedServer unused(Reply(kWorkedExample));
    auto plain = CreateItem('0', "Plain", unused.port(), "127.0.0.1", "/p", 0);
    plain->FetchItemAttributes(settings);
    EXPECT_EQ(unused.Connections(), 0);

    // An error reply: shown, and the item stays unfetched.
    ScriptedServer error(Reply("--2\r\n.\r\n"));
    auto item = CreateItem('0', "Paper", error.port(), "127.0.0.1", "/paper", '+');
    item->FetchItemAttributes(settings);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "(Error 2)  Try again alter.\n");
    EXPECT_FALSE(item->Has(AttributesFetched));

    // A parse that ends early still marks the item.
    ScriptedServer early(Reply("+-1\r\n+INFO: 0Paper\t/paper\thost\t70\t+\r\n+VIEWS:\r\n"
                               " text/plain: <1k>\r\ngarbage"));
    // The same item can ask again because the error left it unfetched. The view read before
    // `garbage` is kept.
    item->port = early.port();
    item->FetchItemAttributes(settings);
    EXPECT_TRUE(item->Has(AttributesFetched));
    EXPECT_EQ(item->AttributesOrEmpty().views.size(), 1u);

    // A plain server's reply: no attributes, and nothing of it parsed.
    ScriptedServer plainServer(
        Reply("1Menu\t/m\th\t70\r\niText\t\th\t1\r\n+VIEWS:\r\n text/plain: <1k>\r\n"));
    // The reply starts with a menu line instead of a + or - status. Its +VIEWS block is bait:
    // parsing the reply after all would leave a view in the item.
    auto onPlain = CreateItem('1', "Menu", plainServer.port(), "127.0.0.1", "/m", '+');
    desktop.boxes.clear();
    onPlain->FetchItemAttributes(settings);
    EXPECT_TRUE(onPlain->Has(AttributesFetched));
    EXPECT_TRUE(onPlain->AttributesOrEmpty().views.empty());
    EXPECT_TRUE(desktop.boxes.empty());
    // What was learned about servers is kept outside the items and the fixture, so it would carry
    // over to later tests.
    ForgetAttributeListingServers();

    // A connection that cannot be made.
    uint16_t port;
    {
        // Lives just long enough to yield a port number on which nothing should listen afterwards.
        ScriptedServer gone(Reply(""));
        port = gone.port();
    }
    auto lost = CreateItem('0', "Paper", port, "127.0.0.1", "/paper", '+');
    desktop.boxes.clear();
    lost->FetchItemAttributes(settings);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, "I'm Sorry but");
    EXPECT_FALSE(lost->Has(AttributesFetched));
}

TEST_F(AttributeBlocksTest, AbortedFetchLeavesTheItemUnfetched) {
    CGopherSetup settings;
    // The data stops inside the VIEWS block and the connection stays open, so the fetch sees no
    // end and has to wait.
    const std::string sent = "+-1\r\n+INFO: 0Paper\t/paper\th\t70\t+\r\n+VIEWS:\r\n";
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece(sent), HoldOpen()});
    desktop.waitPassMilliseconds = 20;
    int passes = 0;
    // Only passes that find slot 0 in the Waiting state are counted, and the fourth one sets it to
    // Aborted. This relies on the fetch getting slot 0, so no other connection may be open at this
    // point.
    desktop.onWaitPass = [&passes] {
        if (GetSlotState(0) == Waiting && ++passes > 3)
            SetSlotState(0, Aborted);
        return true;
    };
    auto item = CreateItem('0', "Paper", server.port(), "127.0.0.1", "/paper", '+');
    item->FetchItemAttributes(settings);
    // Unlike a parse that ends early, an abort does not mark the item. The slot must be given back
    // as well.
    EXPECT_FALSE(item->Has(AttributesFetched));
    EXPECT_EQ(GetSlotState(0), Idle);
}

} // namespace
} // namespace corvane::test
