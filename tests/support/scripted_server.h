// A loopback TCP server for tests: every accepted connection runs a script
// of steps (wait for the request, send bytes, pause, hold, reset, ...) on its
// own thread, and everything the client sent is recorded.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

struct ServerStep {
    enum Kind {
        Receive,     // read until `bytes` has arrived (or the client closes)
        Send,        // send `bytes`
        Pause,       // sleep `milliseconds`
        Hold,        // keep the connection open until the client closes it
        Reset,       // close with a reset (SO_LINGER 0); ends the script
        SendForever, // send `bytes` again and again until the client goes away
    };
    Kind kind;
    std::string bytes;
    int milliseconds = 0;
};

ServerStep ReceiveUntil(std::string terminator = "\n");
ServerStep SendPiece(std::string bytes);
ServerStep PauseFor(int milliseconds);
ServerStep HoldOpen();
ServerStep ResetConnection();
ServerStep SendForever(std::string pattern);

using ServerScript = std::vector<ServerStep>;

// Waits for the request line, then sends `reply` in pieces of `pieceSize`
// bytes (0: all at once) with `pauseMilliseconds` between them, then closes.
ServerScript Reply(const std::string& reply, size_t pieceSize = 0, int pauseMilliseconds = 0);

// The loopback addresses a test server listens on (one port for both).
enum class Loopback { Ipv4, Ipv6, Both };

class ScriptedServer {
public:
    // Every connection runs `script`.
    explicit ScriptedServer(ServerScript script, Loopback on = Loopback::Ipv4);
    // Connection i runs scripts[i]; later connections run the last one.
    explicit ScriptedServer(std::vector<ServerScript> scripts, Loopback on = Loopback::Ipv4);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    uint16_t port() const { return port_; }
    // What the client sent on connection `index`, in accept order.
    std::string Received(size_t index = 0) const;
    int Connections() const;
    // Waits until `count` connections have run their scripts to the end.
    bool WaitForFinished(int count, int timeoutMilliseconds = 5000) const;

private:
    void AcceptLoop();
    void Serve(int fd, size_t index);
    void Record(size_t index, const char* data, size_t length);

    std::vector<ServerScript> scripts_;
    std::vector<int> listeners_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A socket of `family` and `type` bound to its loopback address at `port`
// (0: a free one); -1 on failure.
int BindLoopback(int family, int type, uint16_t port);
// Sockets of `type` bound to the loopback addresses `on` at one free port.
bool BindLoopbackPair(Loopback on, int type, std::vector<int>& sockets, uint16_t& port);
// Stream sockets listening on the loopback addresses `on` at one free port;
// false when they could not be made. `backlog` is handed to listen().
bool ListenOnLoopback(Loopback on, int backlog, std::vector<int>& sockets, uint16_t& port);

// A loopback listener whose accept queue is full, so that a connect to it
// neither succeeds nor fails: it hangs until the client gives up. `port` 0
// takes a free port; another must be free on the addresses `on`.
class StalledListener {
public:
    explicit StalledListener(Loopback on = Loopback::Ipv4, uint16_t port = 0);
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;
    uint16_t port() const { return port_; }

private:
    std::vector<int> sockets_;
    std::vector<int> fillers_;
    uint16_t port_ = 0;
};

} // namespace corvane::test
