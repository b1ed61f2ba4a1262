// Servers that make the client wait: one that accepts and never answers,
// one that never even accepts, one that sends a byte every 50 ms. End and
// Abort, pressed in the wait, end every one of them with the result the
// transfer rules give; the window runs all the while.
#include "hostile_fixture.h"
#include "net/document_transfer.h"
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {
namespace {

class WaitTest : public HostileTest {};

enum class Operation { PlainMenu, PlusMenu, Document, PlusDocument, Attributes };

struct SilentCase {
    Operation operation;
    SlotState stop;
    bool noInformationBox; // the listing counts as empty
    std::optional<std::string> file;
};

TEST_F(WaitTest, SilentServerEndsOnEndAndAbort) {
    const SilentCase cases[] = {
        {Operation::PlainMenu, Ended, true, {}},
        {Operation::PlainMenu, Aborted, false, {}},
        {Operation::PlusMenu, Ended, true, {}},
        {Operation::PlusMenu, Aborted, false, {}},
        {Operation::Document, Ended, false, ""},
        {Operation::Document, Aborted, false, std::nullopt},
        {Operation::PlusDocument, Ended, false, std::nullopt},
        {Operation::PlusDocument, Aborted, false, std::nullopt},
        {Operation::Attributes, Ended, false, {}},
        {Operation::Attributes, Aborted, false, {}},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "operation " << static_cast<int>(c.operation) << " state " << c.stop);
        ScriptedServer server({ReceiveUntil("\n"), HoldOpen()});
        desktop.boxes.clear();
        desktop.waitPasses = 0;
        StopAt(c.stop, 0, 3);
        switch (c.operation) {
        case Operation::PlainMenu:
        case Operation::PlusMenu:
            EXPECT_EQ(FetchListing(server.port(), c.operation == Operation::PlusMenu), nullptr);
            break;
        case Operation::Document:
            EXPECT_EQ(FetchDocument(server.port(), "", TransferBinary), c.file);
            break;
        case Operation::PlusDocument:
            EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", TransferBinary), c.file);
            break;
        case Operation::Attributes: {
            CGopherDocItem item('0', "Silent", server.port(), "127.0.0.1", "/doc");
            item.MarkGopherPlus();
            item.FetchItemAttributes(settings);
            EXPECT_FALSE(item.Has(AttributesFetched));
            break;
        }
        }
        if (c.noInformationBox)
            EXPECT_EQ(Boxes(),
                      std::vector<std::string>{std::string("I'm Sorry but: ") + kNoInformation});
        else
            EXPECT_TRUE(desktop.boxes.empty());
        // The stop was seen at the wait it was pressed in.
        EXPECT_LE(desktop.waitPasses, 5);
        EXPECT_EQ(GetSlotState(0), Idle);
    }
}

TEST_F(WaitTest, ServerThatNeverAcceptsEndsOnEndAndAbort) {
    // A listener whose queue is full: the connect is never answered.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const uint16_t port = ntohs(address.sin_port);

    for (SlotState state : {Aborted, Ended}) {
        SCOPED_TRACE(state);
        desktop.boxes.clear();
        desktop.waitPasses = 0;
        bool sawConnecting = false;
        desktop.onWaitPass = [&, state] {
            sawConnecting = sawConnecting || GetSlotState(0) == Connecting;
            if (desktop.waitPasses >= 3)
                SetSlotState(0, state);
            return true;
        };
        EXPECT_EQ(FetchListing(port, false), nullptr);
        EXPECT_TRUE(sawConnecting);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_LE(desktop.waitPasses, 4);
        EXPECT_EQ(GetSlotState(0), Idle);
    }
    close(filler);
    close(listener);
}

const std::string kTwoEntries = "0a\tb\tc\t70\r\n0d\te\tf\t71\r\n.\r\n";

TEST_F(WaitTest, TricklingListingIsReadWhileTheWindowRuns) {
    ScriptedServer server(Reply(kTwoEntries, 1, 50));
    std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), false);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 2);
    EXPECT_EQ(menu->At(1)->host, "f");
    EXPECT_EQ(menu->At(1)->port, 71);
    // About one wait per byte (fewer on a busy machine, where bytes may
    // arrive together): the window was never blocked for long.
    EXPECT_GE(desktop.waitPasses, static_cast<int>(kTwoEntries.size()) / 2);
}

TEST_F(WaitTest, TricklingListingStopsOnEndAndAbort) {
    for (SlotState state : {Ended, Aborted}) {
        SCOPED_TRACE(state);
        ScriptedServer server(Reply(kTwoEntries, 1, 50));
        desktop.boxes.clear();
        // The first entry is in; the reader waits at the start of the next.
        StopAt(state, 13);
        std::unique_ptr<CGopherMenu> menu = FetchListing(server.port(), false);
        EXPECT_TRUE(desktop.boxes.empty());
        if (state == Ended) {
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->Count(), 1);
            EXPECT_EQ(menu->At(0)->selector, "b");
        } else {
            EXPECT_EQ(menu, nullptr);
        }
    }
}

TEST_F(WaitTest, EndKeepsEveryByteReceived) {
    struct Case {
        int transferType;
        std::string file;
    };
    // A text line still open at the End is kept as it came, as binary bytes are.
    for (const Case& c :
         {Case{TransferBinary, "line\nhalf"}, Case{TransferAsciiUnix, "line\nhalf"}}) {
        SCOPED_TRACE(c.transferType);
        ScriptedServer server({ReceiveUntil("\n"), SendPiece("line\nhalf"), HoldOpen()});
        StopAt(Ended, 9);
        EXPECT_EQ(FetchDocument(server.port(), "", c.transferType), c.file);
        EXPECT_TRUE(desktop.boxes.empty());
    }
}

TEST_F(WaitTest, TricklingDocumentArrivesWhole) {
    ScriptedServer server(Reply("+5\r\nhello", 1, 50));
    EXPECT_EQ(FetchDocument(server.port(), "\t+text/plain", TransferBinary), "hello");
    EXPECT_TRUE(desktop.boxes.empty());
}

} // namespace
} // namespace corvane::test
