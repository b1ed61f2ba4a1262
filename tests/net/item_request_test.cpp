// No request line ever holds a CR or LF of its own: every field is cut at
// its first one, whatever the item's source.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/document_transfer.h"
#include "net/item_request.h"
#include "net_fixture.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <functional>

namespace corvane::test {
namespace {

TEST(RequestFieldTest, CutsAtTheFirstLineBreak) {
    EXPECT_EQ(RequestField("/plain"), "/plain");
    EXPECT_EQ(RequestField("/a\rSMUGGLED"), "/a");
    EXPECT_EQ(RequestField("/a\nb\rc"), "/a");
    EXPECT_EQ(RequestField("\r\n"), "");
    // The length is given because a literal taken as a C string would end at the NUL. A NUL does
    // not cut a field, so all 9 bytes stay.
    EXPECT_EQ(RequestField(std::string("/nul\0kept", 9)), std::string("/nul\0kept", 9));
}

class ItemRequestTest : public NetTest {
protected:
    // Declared before the settings, so the temporary home exists when they are built and outlives
    // them.
    TempHome home;
    CGopherSetup settings;
};

TEST_F(ItemRequestTest, EveryRequestSendsItsFieldsCutAtCrOrLf) {
    struct Case {
        const char* name;
        std::function<void(uint16_t port, CGopherSetup&, const std::string& out)> request;
        std::string received;
    } cases[] = {
        {"menu",
         [](uint16_t port, CGopherSetup& s, const std::string&) {
             CGopherDirItem item("Dir", port, "127.0.0.1", "/dir\rSMUGGLED LINE");
             item.FetchMenu(s, "", "", false);
         },
         "/dir\r\n"},
        {"search",
         [](uint16_t port, CGopherSetup& s, const std::string&) {
             // The item is given the address of `words`, so the string is declared first and lives
             // until the search is over.
             std::string words = "two words\nSMUGGLED";
             CGopherIndexItem item("Find", port, "127.0.0.1", "/find\r\nX", &words);
             item.SearchIndex(s, "", "");
         },
         "/find\ttwo words\r\n"},
        {"document",
         [](uint16_t port, CGopherSetup& s, const std::string& out) {
             CGopherDocItem item('0', "Doc", port, "127.0.0.1", "/doc\nSMUGGLED");
             // Selector and suffix both hold a break and are cut separately: one cut of the joined
             // line would stop after "/doc" and lose "\t+text/plain".
             item.FetchToFile("\t+text/plain\rX", TransferBinary, s, out);
         },
         "/doc\t+text/plain\r\n"},
        {"attributes",
         [](uint16_t port, CGopherSetup& s, const std::string&) {
             CGopherDocItem item('0', "Doc", port, "127.0.0.1", "/doc\rSMUGGLED");
             item.MarkGopherPlus();
             item.FetchItemAttributes(s);
         },
         "/doc\t!\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh server for each case keeps the received bytes apart. It replies with nothing,
        // and the results of the fetches are ignored, since the request alone is compared.
        ScriptedServer server(Reply(""));
        c.request(server.port(), settings, home.File("out"));
        // Waiting first lets the comparison see the whole request and not a part still arriving. A
        // failure here ends the test, so later cases are not run.
        ASSERT_TRUE(server.WaitForFinished(1)) << c.name;
        EXPECT_EQ(server.Received(), c.received) << c.name;
    }
}

} // namespace
} // namespace corvane::test
