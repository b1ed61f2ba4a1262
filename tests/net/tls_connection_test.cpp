// TLS inside the connection slots: hostile peers, Abort during a handshake,
// and the fall back to plain under "Prefer TLS".
#include "net/certificate_trust.h"
#include "net/connection_table.h"
#include "net/known_hosts.h"
#include "net_fixture.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"
#include "support/tls_front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace corvane::test {
namespace {

// Saw searches the whole recorded history, so it tells that a slot passed through a state, not
// that it is in it now. The recorder stays empty until a test hands it to SetSlotObserver.
class TlsConnectionTest : public NetTest {
protected:
    void SetUp() override { SetCertificatePolicy({}); }
    bool Saw(SlotState state) const {
        return std::any_of(recorder.changes.begin(), recorder.changes.end(),
                           [state](const SlotChange& c) { return c.after == state; });
    }
    TempHome home;
    SlotRecorder recorder;
};

// Reads lines until the connection gives no more; the last result.
int ReadToTheEnd(int slot) {
    char line[512];
    int result = 0;
    // The value that stops the loop, zero or below, goes back to the caller, who tells an ordinary
    // end from an error by it.
    do
        result = ReadLine(slot, line, sizeof line);
    while (result > 0);
    return result;
}

TEST_F(TlsConnectionTest, AHostilePeerAfterTheHandshakeIsAReadError) {
    for (PeerMisdeed misdeed :
         {PeerMisdeed::GarbageAfterHandshake, PeerMisdeed::CloseWithoutNotify}) {
        SCOPED_TRACE(static_cast<int>(misdeed));
        HostilePeer peer(misdeed, home.path());
        ASSERT_TRUE(peer.running());
        const int slot = OpenConnection("127.0.0.1", "hostile", peer.port(), 1, Transport::Tls);
        // OpenConnection returns a slot number or a negative failure code in the same int. The
        // streamed text is built only when the assertion fails, so OpenFailureOf is then given a
        // failure code.
        ASSERT_GE(slot, 0) << ConnectFailureText(OpenFailureOf(slot), "127.0.0.1", peer.port());
        EXPECT_TRUE(GetSlotInfo(slot).secure);
        ASSERT_EQ(SendString(slot, "/\r\n"), SendResult::Sent);
        // A close without close_notify may be a cut: never a clean end.
        EXPECT_EQ(ReadToTheEnd(slot), ToInt(ReadResult::Error));
        CloseConnection(slot);
    }
}

TEST_F(TlsConnectionTest, AbortStopsAHandshakeTheServerNeverAnswers) {
    HostilePeer peer(PeerMisdeed::SilentHandshake, home.path());
    ASSERT_TRUE(peer.running());
    SetSlotObserver(&recorder);
    // The hook has to act while OpenConnection is still waiting, as that call does not return
    // before the handshake ends. Two passes go by first, so that the handshake is under way when
    // the abort comes.
    desktop.onWaitPass = [this] {
        if (desktop.waitPasses >= 3)
            AbortBusySlots();
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    const int result = OpenConnection("127.0.0.1", "silent", peer.port(), 1, Transport::Tls);
    EXPECT_EQ(result, ToInt(OpenFailure::Aborted));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(Saw(Securing));
    EXPECT_FALSE(AnySlotBusy());
}

TEST_F(TlsConnectionTest, PreferTlsFallsBackToPlainAndSaysSo) {
    // Each script serves one connection in turn: the first spoils the handshake with plain text,
    // the second takes the request on a new connection.
    ScriptedServer server(
        std::vector<ServerScript>{{SendPiece("3Not a TLS server\r\n")},
                                  {ReceiveUntil("\n"), SendPiece("iplain text\t\tnone\t1\r\n")}});
    SetSlotObserver(&recorder);
    const int slot = OpenConnection("127.0.0.1", "plain", server.port(), 1, Transport::TlsOrPlain);
    ASSERT_GE(slot, 0);
    const SlotInfo info = GetSlotInfo(slot);
    EXPECT_FALSE(info.secure);
    EXPECT_TRUE(info.fellToPlain);
    EXPECT_TRUE(Saw(Securing));
    EXPECT_TRUE(Saw(Unsecured));
    ASSERT_EQ(SendString(slot, "sel\r\n"), SendResult::Sent);
    EXPECT_EQ(ReadToTheEnd(slot), ToInt(ReadResult::EndOfData));
    CloseConnection(slot);
    // Index 1 is the second connection, counted from zero: the request travelled on the plain one.
    EXPECT_EQ(server.Received(1), "sel\r\n");
    EXPECT_FALSE(IsKnownTlsHost("127.0.0.1", server.port()));
}

TEST_F(TlsConnectionTest, AFailedHandshakeOnATlsOnlyConnectionNeverFallsToPlain) {
    // The second script is there to serve a plain retry, so a wrong fallback would show as two
    // connections.
    ScriptedServer server(
        std::vector<ServerScript>{{SendPiece("3Not a TLS server\r\n")}, {ReceiveUntil("\n")}});
    const int result = OpenConnection("127.0.0.1", "plain", server.port(), 1, Transport::Tls);
    EXPECT_EQ(result, ToInt(OpenFailure::HandshakeFailed));
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_NE(ConnectFailureText(OpenFailure::HandshakeFailed, "127.0.0.1", server.port())
                  .find("Cannot establish a secure connection"),
              std::string::npos);
}

} // namespace
} // namespace corvane::test
