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

class ScriptedServer {
public:
    // Every connection runs `script`.
    explicit ScriptedServer(ServerScript script);
    // Connection i runs scripts[i]; later connections run the last one.
    explicit ScriptedServer(std::vector<ServerScript> scripts);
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
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

} // namespace corvane::test
