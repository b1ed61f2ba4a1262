// The window over TLS: the address field's lock, the Info box's
// fingerprint, and the box for a changed certificate.
#include "frame_fixture.h"
#include "net/certificate_trust.h"
#include "support/free_port.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"
#include "support/tls_front.h"

#include <QAction>
#include <QLineEdit>

namespace corvane::test {
namespace {

class FrameTls : public FrameTest {
protected:
    QAction* Lock() const {
        for (QAction* action : frame->AddressField()->actions())
            if (action->objectName() == QStringLiteral("AddressLock"))
                return action;
        return nullptr;
    }
    TempHome home;
};

TEST_F(FrameTls, AGophersMenuShowsTheLockAndAChangedCertificateIsRefused) {
    const uint16_t frontPort = UnusedLoopbackPort(SOCK_STREAM);
    ScriptedServer server(
        std::vector<ServerScript>{Reply(MenuLine('0', "Same server", "/doc", frontPort) +
                                        MenuLine('0', "Other port", "/doc", 7) + ".\r\n"),
                                  Reply("never asked\r\n")});
    TlsFront front(server.port(), home.path(), frontPort);
    ASSERT_TRUE(front.running());
    Start();
    const std::string url = "gophers://127.0.0.1:" + std::to_string(frontPort) + "/1/";
    QLineEdit* address = frame->AddressField();
    ASSERT_NE(Lock(), nullptr);
    EXPECT_FALSE(Lock()->isVisible());
    address->setText(QString::fromStdString(url));
    QTest::keyClick(address, Qt::Key_Return);
    Settle();
    ASSERT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
    EXPECT_EQ(frame->LineText(0).toStdString(), " Same server");
    EXPECT_EQ(address->text().toStdString(), url);
    EXPECT_TRUE(Lock()->isVisible());
    EXPECT_NE(home.Read("KNOWN_HOSTS").find(front.fingerprint()), std::string::npos);

    // The entry of the same server goes over TLS too; another port does not.
    EXPECT_TRUE(frame->State().Current()->At(0)->Has(OverTls));
    EXPECT_FALSE(frame->State().Current()->At(1)->Has(OverTls));
    frame->State().Select(0);
    Command(CommandId::InfoOnItem);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_NE(desktop.boxes[0].text.find("TLS\nCertificate SHA-256:\t" + front.fingerprint()),
              std::string::npos)
        << desktop.boxes[0].text;
    EXPECT_NE(desktop.boxes[0].text.find("gophers://"), std::string::npos);

    const std::string first = front.fingerprint();
    ASSERT_TRUE(front.ChangeCertificate());
    QTest::keyClick(frame->ClientArea(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(desktop.boxes.size(), 2u);
    const RecordedBox& changed = desktop.boxes[1];
    EXPECT_EQ(changed.caption, kCertificateChangedCaption);
    EXPECT_EQ(changed.buttons, BoxButtons::YesNo);
    EXPECT_NE(changed.text.find(first), std::string::npos);
    EXPECT_NE(changed.text.find(front.fingerprint()), std::string::npos);
    // No was the answer: no byte reached the server (socat connects to it
    // once its own handshake is done), the old certificate is kept.
    ASSERT_TRUE(server.WaitForFinished(2));
    EXPECT_EQ(server.Received(1), "");
    EXPECT_NE(home.Read("KNOWN_HOSTS").find(first), std::string::npos);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Same server");
}

} // namespace
} // namespace corvane::test
