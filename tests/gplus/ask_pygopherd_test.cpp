// An ASK item served by pygopherd, opened as the window opens it, through a
// relay that records what the client sends.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "support/pygopherd_server.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"
#include "viewers/launched_viewers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace corvane {
namespace {

// Forwards each loopback connection to `upstream` and records the client's
// bytes, one string per connection.
class RecordingRelay {
public:
    // Binding to port 0 lets the system pick a free port, which getsockname reads back. If a step
    // fails, `port_` stays 0, and the test checks for that. The thread starts last, when the
    // members it uses are ready.
    explicit RecordingRelay(uint16_t upstream) : upstream_(upstream) {
        // Close-on-exec keeps the sockets out of viewer processes started by the test; an
        // inherited copy would hold a connection open.
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener_, 4) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // The thread is joined before the listener is closed, so that it never polls a descriptor that
    // is gone. Its short poll timeouts let it notice the flag soon.
    ~RecordingRelay() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    uint16_t port() const { return port_; }
    // Returns a copy under the lock, because the relay thread may still be appending.
    std::vector<std::string> Sent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }
    // Serves one connection at a time; a further client waits in the listen queue until the
    // current one has ended.
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = Loopback(upstream_);
            size_t index;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The entry is reserved before connecting upstream, so the records follow the
                // order of the connections even when one fails or sends nothing.
                index = sent_.size();
                sent_.emplace_back();
            }
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                Relay(client, server, index);
            close(server);
            close(client);
        }
    }
    // Both directions until both have ended (or ten seconds have passed).
    void Relay(int client, int server, size_t index) {
        bool clientOpen = true, serverOpen = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[4096];
        while ((clientOpen || serverOpen) && !stop_ && std::chrono::steady_clock::now() < until) {
            // poll skips negative descriptors. A side that has ended would otherwise report its
            // end again and again and keep the loop spinning.
            pollfd p[2] = {{clientOpen ? client : -1, POLLIN, 0},
                           {serverOpen ? server : -1, POLLIN, 0}};
            if (poll(p, 2, 20) <= 0)
                continue;
            // Any event counts, hang-up and error included; recv then returns 0 or less and the
            // side is treated as ended.
            if (p[0].revents) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Recorded before it is forwarded, so a reply the client gets implies that its
                    // request is already in the record.
                    sent_[index].append(buffer, static_cast<size_t>(n));
                    send(server, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
                } else {
                    clientOpen = false;
                    // Passes on the end of one direction only, so that the reply can still come
                    // back the other way.
                    shutdown(server, SHUT_WR);
                }
            }
            if (p[1].revents) {
                const ssize_t n = recv(server, buffer, sizeof buffer, 0);
                if (n > 0) {
                    // Without MSG_NOSIGNAL, a client that has already closed would end the test
                    // process with SIGPIPE.
                    send(client, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
                } else {
                    serverOpen = false;
                    shutdown(client, SHUT_WR);
                }
            }
        }
    }

    uint16_t upstream_;
    uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> sent_;
    std::thread thread_;
};

TEST(AskOnPygopherd, DialogShowsTheQuestionsAndTheAnswersGoOut) {
    test::PygopherdServer server;
    ASSERT_TRUE(server.running());
    RecordingRelay relay(server.port());
    ASSERT_NE(relay.port(), 0);
    test::TempHome home;
    // The viewer for text/plain exits at once, so the whole path through the launch runs without a
    // window.
    home.Write("CORVANE.INI", "[Views]\ntext/plain=/bin/true %f\n");
    std::filesystem::create_directory(home.File("tmp"));
    test::ScriptedDesktop desktop;
    // Name, the second choice, the check box cleared.
    desktop.dialogAnswers.push_back(DialogValues{{101, "Ann"}, {102, "0"}, {103, "1"}, {104, "0"}});

    // As the menu reader makes it from a "?" entry.
    std::unique_ptr<CGopherItem> item =
        CreateItem('0', "form", relay.port(), "127.0.0.1", "/form.txt", '?');
    ASSERT_TRUE(item->Has(HasAsk));
    CGopherSetup settings;
    settings.FetchAttributes = AttrProcessAsk | AttrAskFilesText;
    settings.TmpDir = home.File("tmp");
    EXPECT_EQ(item->OpenItem(settings, -1), nullptr);
    // The viewer is waited for before its leftovers are cleaned up and the results examined.
    WaitForLaunchedViewers();
    CleanUpViewers();

    // A box of any kind means something went wrong, and its text says what.
    for (const test::RecordedBox& box : desktop.boxes)
        ADD_FAILURE() << box.caption << ": " << box.text;
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const RuntimeDialog& dialog = desktop.dialogs[0];
    EXPECT_EQ(dialog.caption, "Gopher Server Asks");
    std::vector<std::string> texts;
    for (const DialogControl& control : dialog.controls)
        texts.push_back(control.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{" Your name?", "Joe", "Text", "PostScript", " Format?",
                                        " Include pictures", "&Okay", "&Cancel"}));
    EXPECT_EQ(dialog.height, 78);

    const std::vector<std::string> sent = relay.Sent();
    // The first connection fetches the attributes, the second sends the answers and gets the
    // document.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "/form.txt\t!\r\n");
    // The choice travels as its text, "PostScript", while the check box travels as "0".
    EXPECT_EQ(sent[1], "/form.txt\t+text/plain\t1\r\n+-1\r\nAnn\r\nPostScript\r\n0\r\n.\r\n");
}

} // namespace
} // namespace corvane
