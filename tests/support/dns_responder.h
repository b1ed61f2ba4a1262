// A tiny DNS server on 127.0.0.1 (UDP) for tests: answers A queries for the
// names it was given and NXDOMAIN for every other name, and records every
// name it was asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {

class DnsResponder {
public:
    DnsResponder();
    ~DnsResponder();
    DnsResponder(const DnsResponder&) = delete;
    DnsResponder& operator=(const DnsResponder&) = delete;

    uint16_t port() const { return port_; }
    // Answers `name` (any case, without the final dot) with `dottedAddress`.
    void Add(const std::string& name, const std::string& dottedAddress);
    // The names asked so far, in order, as sent.
    std::vector<std::string> Queries() const;
    void ClearQueries();

private:
    void Loop();

    int socket_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, uint32_t> names_; // lower-case name -> address
    std::vector<std::string> queries_;
    std::thread thread_;
};

} // namespace corvane::test
