/*
 * Collects one request from each connection and passes its URL to a callback, driven by socket
 * notifiers. A client is kept under its descriptor while Read() gathers its bytes, until the
 * request is complete, the size limit is reached, the connection ends or the deadline passes. All
 * of these lead to Drop(), which closes the socket.
 */
#include "ui/window_app/instance_server.h"

#include "platform/single_instance.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

namespace {
// A start that connects and then says nothing is dropped after this.
constexpr int kClientMilliseconds = 5000;
} // namespace

struct InstanceServer::Client {
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> deadline;
    std::string received;
};

InstanceServer::InstanceServer(int listenFd, std::string socketPath,
                               std::function<void(const std::string& url)> onUrl)
    : listenFd_(listenFd), socketPath_(std::move(socketPath)), onUrl_(std::move(onUrl)) {
    listener_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    connect(listener_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
}

InstanceServer::~InstanceServer() {
    listener_.reset();
    while (!clients_.empty())
        Drop(clients_.begin()->first);
    ReleaseInstance(listenFd_, socketPath_);
}

void InstanceServer::Accept() {
    // Several starts may be waiting behind one activation, so clients are taken until none is
    // left.
    for (;;) {
        const int fd = AcceptInstanceClient(listenFd_);
        if (fd < 0)
            return;
        auto client = std::make_unique<Client>();
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client->notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { Read(fd); });
        client->deadline = std::make_unique<QTimer>();
        client->deadline->setSingleShot(true);
        // The deadline runs from the moment of connection; bytes that arrive later do not extend
        // it.
        connect(client->deadline.get(), &QTimer::timeout, this, [this, fd] { Drop(fd); });
        client->deadline->start(kClientMilliseconds);
        clients_[fd] = std::move(client);
    }
}

void InstanceServer::Read(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        Drop(fd);
        return;
    }
    std::string& received = it->second->received;
    received.append(buffer, static_cast<size_t>(n));
    bool complete = false;
    const std::optional<std::string> url = ParseInstanceRequest(received, complete);
    // A request may come in pieces, so the client stays until its text parses as complete. The
    // limit bounds what one client can make the server store.
    if (!complete && received.size() < kInstanceRequestLimit)
        return;
    if (url) {
        // Answered first: the other start ends without waiting on the tab.
        (void)send(fd, kInstanceReply, 3, MSG_NOSIGNAL | MSG_DONTWAIT);
        // The callback may take long, so the client is gone before it runs. The URL is a separate
        // string and outlives the entry.
        Drop(fd);
        onUrl_(*url);
        return;
    }
    Drop(fd);
}

void InstanceServer::Drop(int fd) {
    auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    // The notifier must go before close(), since the system may give the same descriptor number to
    // the next client.
    it->second->notifier.reset();
    clients_.erase(it);
    close(fd);
}

} // namespace corvane
