// A tiny DNS server on the loopback addresses (127.0.0.1 and ::1, UDP and
// TCP on one port) for tests: answers A and AAAA queries for the names it
// was given, follows the CNAME records it was given, and gives NXDOMAIN for
// every other name. An answer too long for a datagram goes out truncated
// (TC set, no records), so the client has to ask again over TCP. Every
// question is recorded.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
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
    // Answers `name` (any case, without the final dot) with `address`, an
    // IPv4 (A) or IPv6 (AAAA) address; several calls give several records.
    void Add(const std::string& name, const std::string& address);
    // `name` is a CNAME for `target`: the answer holds the CNAME record and
    // then the target's records.
    void AddAlias(const std::string& name, const std::string& target);
    // The answer for `name` also holds an address record owned by `owner`.
    void AddForeign(const std::string& name, const std::string& owner, const std::string& address);
    // The names asked so far with query type `type` (1 A, 28 AAAA), in
    // order, as sent.
    std::vector<std::string> Queries(uint16_t type = 1) const;
    void ClearQueries();
    // How many questions came over TCP.
    int TcpQueries() const;

private:
    struct Record {
        std::string owner; // as sent; empty: the question's name
        uint16_t type;     // 1, 5 or 28
        std::string data;  // address bytes, or the CNAME target
    };
    void Loop();
    // The reply to one query; empty when it is no question.
    std::string Answer(const unsigned char* query, size_t length);
    void ServeTcp(int listener);

    std::vector<int> udp_;
    std::vector<int> tcp_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> tcpQueries_{0};
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Record>> names_; // lower-case name -> records
    std::vector<std::pair<std::string, uint16_t>> queries_;
    std::thread thread_;
};

} // namespace corvane::test
