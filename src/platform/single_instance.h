// One program per settings directory: the first to start listens on a local
// socket; a later start hands its request to it and ends. The socket lives
// under $XDG_RUNTIME_DIR (else the settings directory), named after the
// settings directory, so that programs of other settings stay apart.
#pragma once

#include <optional>
#include <string>

namespace corvane {

// The socket of the program that uses `settingsDirectory`; "" when no
// usable path fits a socket address.
std::string InstanceSocketPath(const std::string& settingsDirectory);

struct InstanceClaim {
    // The listening socket (non-blocking, close-on-exec) when this program
    // is the first; -1 otherwise.
    int listenFd = -1;
    // Another program answers on the socket.
    bool othersRunning = false;
};

// Listens on `path`, taking over a socket left by a program that ended
// without removing it. Neither listening nor another program when the path
// cannot be used.
InstanceClaim ClaimInstance(const std::string& path);
// Stops listening and removes the socket.
void ReleaseInstance(int listenFd, const std::string& path);

// Asks the program on `path` to open `url` ("" for its home) in a new tab;
// true once it said it has.
bool HandOverToRunningInstance(const std::string& path, const std::string& url);

// --- the listening side, one request per connection ---
// The line a hand-over sends, and the reply that ends it.
std::string InstanceRequestLine(const std::string& url);
inline constexpr const char* kInstanceReply = "ok\n";
// Bytes a request may take at most.
inline constexpr size_t kInstanceRequestLimit = 64 * 1024;
// The URL of a whole request line; nothing while the line is incomplete or
// when it is no request.
std::optional<std::string> ParseInstanceRequest(const std::string& received, bool& complete);
// Accepts a waiting connection of the same user: the client's descriptor
// (non-blocking), or -1.
int AcceptInstanceClient(int listenFd);

} // namespace corvane
