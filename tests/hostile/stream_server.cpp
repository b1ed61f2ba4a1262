/*
 * Plays a server on a loopback port from one background thread that takes clients in turn. The
 * constructor has the socket listening and the port known before the thread starts, so a client
 * may connect as soon as it returns. Waits go through a short poll that checks the stop flag,
 * which is how the destructor can end a reply of any length.
 */
#include "stream_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

// Waits for `events` in slices so that a stop is seen; false on a stop or error.
bool Ready(int fd, short events, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, 20);
        // A plain hang-up counts as ready, so the recv that follows can report the end of the
        // stream.
        if (r > 0)
            return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & events);
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool Send(int fd, const char* data, size_t size, const std::atomic<bool>& stop) {
    while (size > 0) {
        if (!Ready(fd, POLLOUT, stop))
            return false;
        // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that
        // would end the test process. MSG_DONTWAIT is needed because POLLOUT promises some room,
        // not room for the whole block.
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false; // the client went away
        }
    }
    return true;
}

} // namespace

StreamServer::StreamServer(std::string head, std::string pattern, uint64_t patternBytes,
                           std::string tail)
    : head_(std::move(head)), pattern_(std::move(pattern)), tail_(std::move(tail)),
      patternBytes_(patternBytes) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        close(listener_);
        throw std::runtime_error("stream server: cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

StreamServer::~StreamServer() {
    stop_ = true;
    thread_.join();
    // Closed after the join, since the thread polls this descriptor until it ends.
    close(listener_);
}

void StreamServer::Run() {
    while (Ready(listener_, POLLIN, stop_)) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            Serve(fd);
            close(fd);
        }
    }
}

void StreamServer::Serve(int fd) {
    // The request line first.
    std::string request;
    char c;
    while (request.find('\n') == std::string::npos) {
        if (!Ready(fd, POLLIN, stop_) || recv(fd, &c, 1, 0) != 1)
            return;
        request += c;
    }
    if (!Send(fd, head_.data(), head_.size(), stop_))
        return;
    sent_ += head_.size();
    // The pattern in blocks of about 64 KiB.
    std::string block;
    // Whole repeats keep the pattern unbroken across blocks: 18 bytes repeat 3641 times to 65538.
    // The last block may be cut anywhere.
    while (block.size() < 65536 && !pattern_.empty())
        block += pattern_;
    uint64_t left = patternBytes_;
    while (left > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        if (!Send(fd, block.data(), n, stop_))
            return;
        sent_ += n;
        left -= n;
    }
    if (Send(fd, tail_.data(), tail_.size(), stop_))
        sent_ += tail_.size();
    // Ends the stream for the client but leaves reading open. Closing with unread input could
    // reset the connection and lose bytes still on their way.
    shutdown(fd, SHUT_WR);
    // Let the client read to the end before the close.
    while (Ready(fd, POLLIN, stop_) && recv(fd, &c, 1, 0) > 0) {
    }
}

} // namespace corvane::test
