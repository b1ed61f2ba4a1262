// Servers that send far too much: a listing of 100 MiB without a line feed
// or a tab, a million "+INFO" entries, and lengths no transfer can hold. The
// client gives the result its rules give and holds no more memory than the
// menu it keeps.
#include "hostile_fixture.h"
#include "net/document_transfer.h"
#include "retrieval/menu_readers.h"
#include "stream_server.h"

namespace corvane::test {
namespace {

constexpr uint64_t kHuge = 100 * kMiB;

class HugeStreamTest : public HostileTest {};

TEST_F(HugeStreamTest, ListingsWithoutLineEndsAreOneCutLine) {
    // One line that never ends is a cut entry, plain or as the first line of
    // a Gopher+ reply; nothing of it stays in memory.
    for (bool gopherPlus : {false, true}) {
        SCOPED_TRACE(gopherPlus);
        desktop.boxes.clear();
        StreamServer server("", "x", kHuge);
        StartMeasuring();
        EXPECT_EQ(FetchListing(server.port(), gopherPlus), nullptr);
        Report("listing of 100 MiB without LF or tab");
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{std::string("I'm Sorry but: ") + kNoInformation});
        EXPECT_LE(PeakGrowth(), Allowance(0));
    }
}

TEST_F(HugeStreamTest, DocumentsWithoutLineEndsStreamToTheFile) {
    struct Case {
        int transferType;
        uint64_t fileSize;
    };
    // One line of any length is written whole, without a line end of its own.
    for (const Case& c : {Case{TransferBinary, kHuge}, Case{TransferAsciiUnix, kHuge},
                          Case{TransferAscii, kHuge}}) {
        SCOPED_TRACE(c.transferType);
        StreamServer server("", "x", kHuge);
        StartMeasuring();
        EXPECT_EQ(FetchDocumentSize(server.port(), "", c.transferType), c.fileSize);
        Report("document of 100 MiB without LF, transfer type " + std::to_string(c.transferType));
        EXPECT_TRUE(desktop.boxes.empty());
        // Nothing of the document stays in memory.
        EXPECT_LE(PeakGrowth(), Allowance(0));
    }
}

TEST_F(HugeStreamTest, AbortAndEndStopAHugeListing) {
    for (SlotState state : {Aborted, Ended}) {
        SCOPED_TRACE(state);
        desktop.boxes.clear();
        // Never ends: the stop is the only way out. Entries of about 1 KiB
        // keep the menu small however late the stop is seen.
        const std::string selector(1000, 's');
        StreamServer server("", "0item\t" + selector + "\thost\t70\r\n", UINT64_MAX);
        desktop.onWaitPass = [this, state] {
            if (counter.count >= 4 * kMiB)
                SetSlotState(0, state);
            return true;
        };
        // Reads that never have to wait still let the window run, and see
        // the stop there.
        desktop.waitPassMilliseconds = 1;
        std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), false);
        if (state == Aborted) {
            EXPECT_EQ(menu, nullptr);
            EXPECT_TRUE(desktop.boxes.empty());
        } else if (menu) {
            // End seen at the start of an entry or in its rest of line.
            EXPECT_GE(menu->Count(), 4000);
            EXPECT_EQ(menu->At(0)->selector, selector);
            EXPECT_TRUE(desktop.boxes.empty());
        } else {
            // End seen inside a selector or host: a broken listing.
            EXPECT_EQ(Boxes(),
                      std::vector<std::string>{std::string("I'm Sorry but: ") + kNoInformation});
        }
        EXPECT_EQ(GetSlotState(0), Idle);
    }
}

const std::string kInfoEntry = "+INFO: 0n\ts\th\t70\r\n";

TEST_F(HugeStreamTest, AMenuKeepsAMillionEntries) {
    // The last of 1 000 001 entries is not read.
    StreamServer server("+-1\r\n", kInfoEntry, 1000001 * kInfoEntry.size());
    StartMeasuring();
    std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), true);
    ASSERT_NE(menu, nullptr);
    Report("Gopher+ listing of a million +INFO entries", menu.get());
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"I'm Sorry but: This menu was cut after 1000000 entries"});
    // A million entries, then a text line with the notice.
    ASSERT_EQ(menu->Count(), 1000001);
    EXPECT_EQ(menu->items.FieldsAt(1000000).type, 'i');
    EXPECT_EQ(menu->items.FieldsAt(1000000).displayName, "This menu was cut after 1000000 entries");
    const CGopherItem& item = *menu->At(999999);
    EXPECT_EQ(item.displayName, "n");
    EXPECT_EQ(item.selector, "s");
    // Entries without blocks stay plain items.
    EXPECT_FALSE(item.Has(GopherPlus));
    EXPECT_FALSE(item.HasAttributes());
    EXPECT_LE(PeakGrowth(), Allowance(KeptBytes(*menu)));
}

TEST_F(HugeStreamTest, AMillionInfoEntriesInAnItemsAttributesEndAtTheFirst) {
    StreamServer server(
        "+-1\r\n+INFO: 0Paper\t/paper\th\t70\t+\r\n+VIEWS:\r\n text/plain: <1K>\r\n", kInfoEntry,
        1000000 * kInfoEntry.size());
    CGopherDocItem item('0', "Paper", server.port(), "127.0.0.1", "/paper");
    item.MarkGopherPlus();
    StartMeasuring();
    item.FetchItemAttributes(settings);
    EXPECT_TRUE(item.Has(AttributesFetched));
    ASSERT_EQ(item.AttributesOrEmpty().views.size(), 1u);
    EXPECT_EQ(item.AttributesOrEmpty().views[0].viewType, "text/plain");
    EXPECT_LE(PeakGrowth(), Allowance(0));
}

TEST_F(HugeStreamTest, AnEndlessViewsBlockStopsAtItsBound) {
    const std::string line = " text/plain En_US: <1K>\r\n";
    const uint64_t views = 20000;
    StreamServer server("+-1\r\n+INFO: 0Paper\t/paper\th\t70\t+\r\n+VIEWS:\r\n", line,
                        views * line.size());
    CGopherDocItem item('0', "Paper", server.port(), "127.0.0.1", "/paper");
    item.MarkGopherPlus();
    StartMeasuring();
    Timed([&] {
        item.FetchItemAttributes(settings);
        return 0;
    });
    Report("attributes with 20000 views");
    ASSERT_EQ(item.AttributesOrEmpty().views.size(), 1000u);
    EXPECT_EQ(item.AttributesOrEmpty().views.back().sizeBytes, 1024);
    EXPECT_LE(PeakGrowth(), Allowance(1000 * (sizeof(CGopherView) + 64)));
}

TEST_F(HugeStreamTest, AnnouncedLengthsBeyondAnyTransferFailWithoutWaiting) {
    struct Case {
        const char* header;
        int transferType;
        std::optional<std::string> file;
        std::vector<std::string> boxes;
    };
    const std::string cutShort = "I'm Sorry but: The transfer ended after 10 of 2147483647 bytes";
    // Past the size limit (4G by default) it is refused before any byte.
    const std::string tooLarge = "I'm Sorry but: The document is larger than the limit of 4096M";
    const Case cases[] = {
        {"+2147483647", TransferBinary, std::nullopt, {cutShort}},
        {"+99999999999", TransferBinary, std::nullopt, {tooLarge}},
        {"+99999999999", TransferAsciiUnix, std::nullopt, {tooLarge}},
        {"+-99999999999", TransferBinary, "0123456789", {}},
        {"+-2147483648", TransferAscii, "0123456789", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " type " + std::to_string(c.transferType));
        StreamServer server(std::string(c.header) + "\r\n", "0123456789", 10);
        desktop.boxes.clear();
        StartMeasuring();
        EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", c.transferType), c.file);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_LE(PeakGrowth(), Allowance(0));
    }
}

TEST_F(HugeStreamTest, WithoutALimitAnAnnouncedLengthIsReadWhole) {
    // Beyond 32 bits the count is kept whole: a document of 3 GB is not cut
    // at 2 GiB and taken for complete.
    settings.MaxDocumentSize = 0;
    for (const char* header : {"+3000000000", "+4294967297"}) {
        SCOPED_TRACE(header);
        StreamServer server(std::string(header) + "\r\n", "0123456789", 10);
        desktop.boxes.clear();
        EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", TransferBinary), std::nullopt);
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{"I'm Sorry but: The transfer ended after 10 of " +
                                           std::string(header + 1) + " bytes"});
    }
}

TEST_F(HugeStreamTest, ErrorNumbersBeyondTheRangeAreUnknownErrors) {
    StreamServer server("--99999999999\r\nGone.\r\n.\r\n", "", 0);
    EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", TransferBinary), std::nullopt);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"I'm Sorry but: (Unknown Error 99999999999)\nGone.\n"}));
}

TEST_F(HugeStreamTest, AnEndlessErrorReplyIsReadButNotKept) {
    StreamServer server("--1\r\n", "Not here.\r\n", 50 * kMiB, ".\r\n");
    StartMeasuring();
    EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", TransferBinary), std::nullopt);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text.rfind("(Error 1)  Item is not available.\nNot here.\n", 0), 0u);
    EXPECT_LE(desktop.boxes[0].text.size(), 4096u);
    EXPECT_LE(PeakGrowth(), Allowance(0));
}

} // namespace
} // namespace corvane::test
