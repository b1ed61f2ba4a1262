/*
 * Runs scripted TCP conversations on loopback, and offers a listener that leaves clients hanging.
 * One thread in AcceptLoop polls the listeners and gives each accepted socket, with its slot in
 * received_, to a worker thread in Serve, which walks the steps of a script and records the input.
 * mutex_ guards received_, while the atomic stop_ is checked between short polls so that the
 * destructor can join the threads. The binding helpers, which find one port for both address
 * families, serve both classes.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

constexpr int kSlice = 20; // ms between looks at the stop flag

// Waits in short slices so that a set stop flag is noticed within about 20 ms. A hangup or socket
// error also counts as ready, and the caller's next recv or send then finds it out. False means
// stop or a failed poll.
bool WaitFor(int fd, short events, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, kSlice);
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool SendAll(int fd, const std::string& bytes, const std::atomic<bool>& stop) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, stop))
            return false;
        // MSG_NOSIGNAL turns a send to a closed connection into an error instead of a SIGPIPE that
        // would end the test process. MSG_DONTWAIT keeps a client that does not read from blocking
        // the thread past the stop flag; what did not fit is sent on the next pass.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}

// Tells which port the kernel picked after a bind to port 0.
uint16_t BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
}

} // namespace

int BindLoopback(int family, int type, uint16_t port) {
    int fd = socket(family, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    // Lets a given port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage address{};
    socklen_t length;
    if (family == AF_INET6) {
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto& a = reinterpret_cast<sockaddr_in6&>(address);
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_loopback;
        a.sin6_port = htons(port);
        length = sizeof a;
    } else {
        auto& a = reinterpret_cast<sockaddr_in&>(address);
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        length = sizeof a;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool BindLoopbackPair(Loopback on, int type, std::vector<int>& sockets, uint16_t& port) {
    std::vector<int> families;
    if (on != Loopback::Ipv6)
        families.push_back(AF_INET);
    if (on != Loopback::Ipv4)
        families.push_back(AF_INET6);
    // The second family may find the first one's port taken: try again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::vector<int> bound;
        uint16_t chosen = 0;
        for (int family : families) {
            // The first family binds with 0 and gets, say, 40123; the second then asks for exactly
            // 40123. If that is taken, one socket of two is bound, so it is closed and the next
            // attempt starts from a new port.
            int fd = BindLoopback(family, type, chosen);
            if (fd < 0)
                break;
            if (chosen == 0)
                chosen = BoundPort(fd);
            bound.push_back(fd);
        }
        if (bound.size() == families.size()) {
            // The sockets are appended, and neither output is touched unless all families were
            // bound.
            sockets.insert(sockets.end(), bound.begin(), bound.end());
            port = chosen;
            return true;
        }
        for (int fd : bound)
            close(fd);
    }
    return false;
}

bool ListenOnLoopback(Loopback on, int backlog, std::vector<int>& sockets, uint16_t& port) {
    // Collected apart from the caller's sockets, so that a failed listen closes just the ones made
    // here.
    std::vector<int> bound;
    if (!BindLoopbackPair(on, SOCK_STREAM, bound, port))
        return false;
    for (int fd : bound) {
        if (listen(fd, backlog) != 0) {
            for (int f : bound)
                close(f);
            return false;
        }
    }
    sockets.insert(sockets.end(), bound.begin(), bound.end());
    return true;
}

StalledListener::StalledListener(Loopback on, uint16_t port) {
    if (port == 0) {
        if (!ListenOnLoopback(on, 0, sockets_, port_))
            throw std::runtime_error("stalled listener: cannot listen");
    } else {
        port_ = port;
        for (int family : {AF_INET, AF_INET6}) {
            if ((family == AF_INET && on == Loopback::Ipv6) ||
                (family == AF_INET6 && on == Loopback::Ipv4))
                continue;
            int fd = BindLoopback(family, SOCK_STREAM, port);
            if (fd < 0 || listen(fd, 0) != 0)
                throw std::runtime_error("stalled listener: port taken");
            sockets_.push_back(fd);
        }
    }
    // Connections nobody accepts fill each queue.
    for (int listener : sockets_) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        // Even with a backlog of 0 the queue has room for a connection, so several are started.
        // They are non-blocking because a connect beyond the full queue would hang this
        // constructor.
        for (int i = 0; i < 4; ++i) {
            int f = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connect(f, reinterpret_cast<sockaddr*>(&address), length);
            fillers_.push_back(f);
        }
    }
    // Gives the kernel time to queue the fillers before a client tries to connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

StalledListener::~StalledListener() {
    for (int f : fillers_)
        close(f);
    for (int fd : sockets_)
        close(fd);
}

ServerStep ReceiveUntil(std::string terminator) {
    return {ServerStep::Receive, std::move(terminator), 0};
}
ServerStep SendPiece(std::string bytes) {
    return {ServerStep::Send, std::move(bytes), 0};
}
ServerStep PauseFor(int milliseconds) {
    return {ServerStep::Pause, "", milliseconds};
}
ServerStep HoldOpen() {
    return {ServerStep::Hold, "", 0};
}
ServerStep ResetConnection() {
    return {ServerStep::Reset, "", 0};
}
ServerStep SendForever(std::string pattern) {
    return {ServerStep::SendForever, std::move(pattern), 0};
}

ServerScript Reply(const std::string& reply, size_t pieceSize, int pauseMilliseconds) {
    ServerScript script{ReceiveUntil("\n")};
    if (pieceSize == 0)
        pieceSize = reply.size();
    // Ten bytes in pieces of 4 give 4, 4 and 2 with a pause before the second and third. An empty
    // reply leaves just the receive step, and the loop never runs with a step of 0.
    for (size_t at = 0; at < reply.size(); at += pieceSize) {
        if (at > 0 && pauseMilliseconds > 0)
            script.push_back(PauseFor(pauseMilliseconds));
        script.push_back(SendPiece(reply.substr(at, pieceSize)));
    }
    return script;
}

ScriptedServer::ScriptedServer(ServerScript script, Loopback on)
    : ScriptedServer(std::vector<ServerScript>{std::move(script)}, on) {}

ScriptedServer::ScriptedServer(std::vector<ServerScript> scripts, Loopback on)
    : scripts_(std::move(scripts)) {
    // Serve picks a script by size() - 1, which would wrap around on an empty vector. The empty
    // script added here just closes the connection gracefully.
    if (scripts_.empty())
        scripts_.emplace_back();
    if (!ListenOnLoopback(on, 16, listeners_, port_))
        throw std::runtime_error("scripted server: cannot listen");
    // Started last, because the thread uses listeners_ at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
    stop_ = true;
    // The acceptor goes first: it alone adds to workers_, so once it is joined the vector no
    // longer changes and can be walked. The listeners are closed only when nobody polls them.
    acceptor_.join();
    for (std::thread& t : workers_)
        t.join();
    for (int fd : listeners_)
        close(fd);
}

std::string ScriptedServer::Received(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, since a worker may append at any moment. A connection
    // that has not arrived yet looks the same as one that sent nothing.
    return index < received_.size() ? received_[index] : std::string();
}

int ScriptedServer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(received_.size());
}

// `count` is the total since the server started, not the number of further connections to wait
// for.
bool ScriptedServer::WaitForFinished(int count, int timeoutMilliseconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (finished_ < count) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ScriptedServer::AcceptLoop() {
    std::vector<pollfd> polls;
    for (int fd : listeners_)
        polls.push_back({fd, POLLIN, 0});
    while (!stop_) {
        int r = poll(polls.data(), polls.size(), kSlice);
        if (r < 0 && errno != EINTR)
            return;
        for (pollfd& p : polls) {
            // After an interrupted poll the revents may be left from an earlier pass, so they are
            // read only when r is positive.
            if (r <= 0 || !(p.revents & POLLIN))
                continue;
            int fd = accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            int one = 1;
            // Without this, Nagle's algorithm could hold back small pieces and merge them, and the
            // client would not see the splits a script asks for.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            size_t index;
            {
                // The slot is made before the worker starts, so indexes follow accept order and
                // Record always finds its element.
                std::lock_guard<std::mutex> lock(mutex_);
                index = received_.size();
                received_.emplace_back();
            }
            workers_.emplace_back([this, fd, index] { Serve(fd, index); });
        }
    }
}

void ScriptedServer::Record(size_t index, const char* data, size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    received_[index].append(data, length);
}

void ScriptedServer::Serve(int fd, size_t index) {
    // With two scripts, connections 0 and 1 run their own and connection 5 runs scripts_[1].
    const ServerScript& script = scripts_[std::min(index, scripts_.size() - 1)];
    char buffer[4096];
    // Reads what is there; false once the client has closed or failed.
    auto readSome = [&]() {
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            Record(index, buffer, static_cast<size_t>(n));
            return true;
        }
        // Having nothing to read yet counts as still open; a recv of 0 bytes is the client's close
        // and gives false.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    };
    bool open = true;
    bool reset = false;
    for (const ServerStep& step : script) {
        if (!open || stop_)
            break;
        switch (step.kind) {
        case ServerStep::Receive:
            // Searches all that this connection has sent so far, so a terminator split over two
            // reads is found. For the same reason a second wait for "\n" is met at once by the
            // first one.
            while (Received(index).find(step.bytes) == std::string::npos) {
                if (!WaitFor(fd, POLLIN, stop_) || !readSome()) {
                    open = false;
                    // Leaves only the inner loop; the cleared `open` is what ends the script
                    // before the next step.
                    break;
                }
            }
            break;
        case ServerStep::Send:
            open = SendAll(fd, step.bytes, stop_);
            break;
        case ServerStep::Pause:
            // This sleep does not look at stop_, so the destructor can wait as long as the longest
            // pause in progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
            break;
        case ServerStep::Hold:
            // Normally ends with the client's close, which clears `open`; a stop leaves it set.
            while (open && WaitFor(fd, POLLIN, stop_))
                open = readSome();
            break;
        case ServerStep::Reset:
            reset = true;
            open = false;
            break;
        case ServerStep::SendForever:
            while (open && !stop_)
                open = SendAll(fd, step.bytes, stop_);
            break;
        }
    }
    if (reset) {
        // Lingering switched on with a time of zero makes close() drop the connection with a reset
        // instead of the usual FIN.
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else if (open) {
        // A graceful end: no more data, then read until the client closes so
        // that unread input never turns the close into a reset.
        shutdown(fd, SHUT_WR);
        // The limit keeps a client that never closes from holding this worker for good. Input read
        // here is still recorded.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until && WaitFor(fd, POLLIN, stop_) &&
               readSome()) {
        }
    }
    close(fd);
    // Counted after the close, so when WaitForFinished returns true the server's ends of that many
    // connections are closed.
    ++finished_;
}

} // namespace corvane::test
