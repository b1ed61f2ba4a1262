/*
 * Lets one program per settings directory listen on a Unix socket, so that a later start can pass
 * it a URL. Both derive the same path through InstanceSocketPath; ClaimInstance then either
 * listens there or reports that another program is running. The later start sends one line with
 * HandOverToRunningInstance and waits for kInstanceReply, while the listener uses
 * AcceptInstanceClient and ParseInstanceRequest. The listening descriptor stays open until
 * ReleaseInstance.
 */
#include "platform/single_instance.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane {

namespace {

// Written by InstanceRequestLine and stripped by ParseInstanceRequest, so both ends of the socket
// must agree on it.
constexpr const char* kRequestVerb = "open\t";
// A running program answers within this, or is taken for hung.
constexpr int kHandOverMilliseconds = 5000;

// FNV-1a: a short stable name for a settings directory.
uint64_t PathHash(const std::string& text) {
    // Separate processes must compute the same value to meet at one socket, a promise std::hash
    // does not make.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool FitsSocketAddress(const std::string& path) {
    // Strictly less, since the terminator needs a byte of sun_path too.
    return !path.empty() && path.size() < sizeof(sockaddr_un{}.sun_path);
}

sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

int ConnectTo(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = SocketAddress(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite errno, which ClaimInstance reads to tell a stale socket from other
        // failures.
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int Listen(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const sockaddr_un address = SocketAddress(path);
    // bind creates the socket file under the process-wide umask, so the old mask is put back
    // straight afterwards.
    const mode_t oldMask = umask(0077); // the socket is the user's alone
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(oldMask);
    if (!bound || listen(fd, 8) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Also true on hang-up or error, which the following recv then reports. A signal restarts the wait
// with the full time.
bool WaitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    int rc;
    do
        rc = poll(&p, 1, kHandOverMilliseconds);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

} // namespace

std::string InstanceSocketPath(const std::string& settingsDirectory) {
    if (settingsDirectory.empty())
        return "";
    // Sixteen hex digits of a 64-bit hash and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(PathHash(settingsDirectory)));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == getuid()) {
        // The runtime directory is shared by all settings directories, so the hash keeps their
        // sockets apart; inside the settings directory a fixed name is enough.
        std::string path = JoinPath(runtime, std::string("corvane-") + hex + ".socket");
        if (FitsSocketAddress(path))
            return path;
    }
    const std::string path = JoinPath(settingsDirectory, "corvane.socket");
    return FitsSocketAddress(path) ? path : "";
}

InstanceClaim ClaimInstance(const std::string& path) {
    InstanceClaim claim;
    if (!FitsSocketAddress(path))
        return claim;
    // Two programs starting at once take turns here, so that only one
    // takes over a stale socket.
    const std::string lockPath = path + ".lock";
    // The lock file is left in place afterwards: removing it could let two starts hold locks on
    // different files of the same name.
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    claim.listenFd = Listen(path);
    if (claim.listenFd < 0 && errno == EADDRINUSE) {
        // Only a probe, closed without sending, so a listener must expect clients that connect and
        // say nothing.
        const int other = ConnectTo(path);
        if (other >= 0) {
            close(other);
            claim.othersRunning = true;
        } else if (errno == ECONNREFUSED) {
            // Nobody listens: left by a program that crashed.
            struct stat st {};
            // Only a socket owned by this user is removed; lstat looks at the name itself and does
            // not follow a symbolic link.
            if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid() &&
                unlink(path.c_str()) == 0)
                claim.listenFd = Listen(path);
        }
    }
    if (lock >= 0)
        close(lock); // releases the lock
    return claim;
}

// A negative descriptor leaves the path alone, so a start that never got to listen cannot remove
// the running program's socket.
void ReleaseInstance(int listenFd, const std::string& path) {
    if (listenFd < 0)
        return;
    close(listenFd);
    unlink(path.c_str());
}

std::string InstanceRequestLine(const std::string& url) {
    return kRequestVerb + url + "\n";
}

// With `complete` false the caller needs more bytes; true without a value means a whole line that
// is no request. "open\tabc\n" gives "abc", "open\tab" is incomplete, and text after the first
// line end is ignored.
std::optional<std::string> ParseInstanceRequest(const std::string& received, bool& complete) {
    const size_t end = received.find('\n');
    complete = end != std::string::npos;
    if (!complete)
        return std::nullopt;
    const std::string line = received.substr(0, end);
    if (line.rfind(kRequestVerb, 0) != 0)
        return std::nullopt;
    return line.substr(std::strlen(kRequestVerb));
}

int AcceptInstanceClient(int listenFd) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return -1;
    // The kernel supplies the peer's user id, so it does not rest on anything the client sends.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

bool HandOverToRunningInstance(const std::string& path, const std::string& url) {
    // A line end inside the URL would cut the request short at the receiver.
    if (url.find('\n') != std::string::npos)
        return false;
    const int fd = ConnectTo(path);
    if (fd < 0)
        return false;
    const std::string line = InstanceRequestLine(url);
    size_t sent = 0;
    while (sent < line.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the program.
        const ssize_t n = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    char buffer[16];
    // The reply may come in pieces; the time limit applies to each wait, not to the whole
    // exchange.
    while (reply.size() < std::strlen(kInstanceReply) && WaitFor(fd, POLLIN)) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return reply == kInstanceReply;
}

} // namespace corvane
