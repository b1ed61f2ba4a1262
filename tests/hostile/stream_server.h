// A loopback server for hostile-server tests that sends far more than a
// test wants to hold in memory: after the request line it sends a head, a
// pattern repeated up to a byte count, and a tail, then closes. Connections
// are served one after another.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace corvane::test {

class StreamServer {
public:
    StreamServer(std::string head, std::string pattern, uint64_t patternBytes,
                 std::string tail = "");
    ~StreamServer();
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    uint16_t port() const { return port_; }
    // Bytes sent on all connections so far.
    uint64_t sent() const { return sent_; }

private:
    void Run();
    void Serve(int fd);

    std::string head_, pattern_, tail_;
    uint64_t patternBytes_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sent_{0};
    std::thread thread_;
};

} // namespace corvane::test
