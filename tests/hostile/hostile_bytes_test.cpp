// Servers that reset the connection halfway, and servers that put NULs and
// bytes that are no UTF-8 into every field: what arrived is kept, byte for
// byte.
#include "gplus/ask_dialog_layout.h"
#include "hostile_fixture.h"
#include "net/document_transfer.h"
#include "support/scripted_server.h"

namespace corvane::test {
namespace {

using namespace std::string_literals;

class BytesTest : public HostileTest {};

ServerScript ResetAfter(const std::string& bytes) {
    // The pause lets the client read the bytes before the reset arrives.
    return {ReceiveUntil("\n"), SendPiece(bytes), PauseFor(100), ResetConnection()};
}

TEST_F(BytesTest, ResetMidListing) {
    struct Case {
        std::string sent;
        bool gopherPlus;
        int items; // -1: no menu, the listing counts as empty
    };
    const Case cases[] = {
        // At the start of an entry: the listing ends there.
        {"0a\tb\tc\t70\r\n", false, 1},
        // Inside a selector: the cut entry is dropped, the one before stays.
        {"0a\tb\tc\t70\r\n0d\te", false, 1},
        // Inside an attribute block: what was read stays.
        {"+-1\r\n+INFO: 0a\tb\tc\t70\t+\r\n+VIEWS:\r\n text/plain: <1K>\r\n text/ht", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        ScriptedServer server(ResetAfter(c.sent));
        desktop.boxes.clear();
        std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), c.gopherPlus);
        if (c.items < 0) {
            EXPECT_EQ(menu, nullptr);
            EXPECT_EQ(Boxes(),
                      std::vector<std::string>{std::string("I'm Sorry but: ") + kNoInformation});
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Count(), c.items);
        EXPECT_TRUE(desktop.boxes.empty());
        if (c.gopherPlus) {
            const auto& views = menu->At(0)->AttributesOrEmpty().views;
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views[0].viewType, "text/plain");
        }
    }
}

TEST_F(BytesTest, ResetMidDocumentKeepsNothingAndSaysSo) {
    struct Case {
        int transferType;
        std::string sent;
    };
    const Case cases[] = {
        {TransferAsciiUnix, "line1\r\nli"},
        {TransferBinary, "abc\0def"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transferType);
        desktop.boxes.clear();
        ScriptedServer server(ResetAfter(c.sent));
        EXPECT_EQ(FetchDocument(server.port(), "", c.transferType), std::nullopt);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text,
                  "The transfer broke off after " + std::to_string(c.sent.size()) + " bytes");
    }
}

TEST_F(BytesTest, NulsAndInvalidUtf8InListingFieldsAreKept) {
    // NUL, a lone continuation byte, an overlong slash, a cut sequence, 0xFF.
    const std::string name = "na\0me\x80\xc0\xaf"s;
    const std::string selector = "/se\0l\xc3\x28\xff"s;
    const std::string host = "ho\0st\xe2\x82"s;
    ScriptedServer server(Reply("1" + name + "\t" + selector + "\t" + host + "\t70\r\n"));
    std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), false);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 1);
    EXPECT_EQ(menu->At(0)->displayName, name);
    EXPECT_EQ(menu->At(0)->selector, selector);
    EXPECT_EQ(menu->At(0)->host, host);
    EXPECT_TRUE(menu->At(0)->IsMenuKind());
}

TEST_F(BytesTest, NulsAndInvalidUtf8InAttributesAreKept) {
    const std::string admin = "Admin: \0\xfe\xff"s;
    const std::string view = "te\0xt/pl\xffin"s;
    const std::string language = "E\x80n"s;
    const std::string prompt = " na\0me\xc3?"s;
    ScriptedServer server(Reply("+-1\r\n+INFO: 0Paper\t/paper\th\t70\t+\r\n+ADMIN:\r\n " + admin +
                                "\r\n+VIEWS:\r\n " + view + " " + language +
                                ": <1K>\r\n+ASK:\r\n Ask:" + prompt + "\tde\0f\r\n.\r\n"s));
    CGopherDocItem item('0', "Paper", server.port(), "127.0.0.1", "/paper");
    item.MarkGopherPlus();
    item.FetchItemAttributes(settings);
    ASSERT_TRUE(item.Has(AttributesFetched));
    const GopherPlusAttributes& a = item.AttributesOrEmpty();
    EXPECT_EQ(a.adminText, admin + "\n");
    ASSERT_EQ(a.views.size(), 1u);
    EXPECT_EQ(a.views[0].viewType, view);
    EXPECT_EQ(a.views[0].language, language);
    ASSERT_EQ(a.askBlock.size(), 1u);
    EXPECT_EQ(a.askBlock[0].prompt, prompt);
    EXPECT_EQ(a.askBlock[0].defaultText, "de\0f"s);
    // The form is laid out with the bytes as they came.
    AskBlock block = a.askBlock;
    const AskLayout layout = LayOutAskDialog(block);
    ASSERT_EQ(layout.result, AskLayout::Ready);
    EXPECT_EQ(layout.dialog.controls.at(0).text, prompt);
    EXPECT_EQ(layout.dialog.controls.at(1).text, "de\0f"s);
}

TEST_F(BytesTest, NulsAndInvalidUtf8InDocumentsAreKept) {
    const std::string text = "a\0b\xff\r\n\x80\xc0\r\n\0\r\n.\r\n"s;
    struct Case {
        int transferType;
        std::string file;
    };
    const Case cases[] = {
        {TransferBinary, text},
        {TransferAsciiUnix, "a\0b\xff\n\x80\xc0\n\0\n"s},
        {TransferAscii, "a\0b\xff\r\n\x80\xc0\r\n\0\r\n"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transferType);
        ScriptedServer server(Reply(text));
        EXPECT_EQ(FetchDocument(server.port(), "", c.transferType), c.file);
    }
}

} // namespace
} // namespace corvane::test
