/*
 * Answers DNS questions from an in-memory table on a background thread, over UDP and TCP. The
 * constructor binds all sockets to one port and then starts Loop, which polls them, replies to
 * datagrams itself and hands TCP connections to ServeTcp. Both routes build their reply in Answer,
 * which logs the question and walks the table. The test thread fills the table and reads the log
 * while the loop runs, so both are guarded by mutex_.
 */
#include "support/dns_responder.h"

#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

namespace {

constexpr size_t kDatagramLimit = 512;

// Applied both when storing and when looking up, which makes names match in any case. The unsigned
// char cast keeps tolower defined for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A name in uncompressed wire form.
std::string EncodeName(const std::string& name) {
    std::string wire;
    size_t start = 0;
    while (start < name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos)
            dot = name.size();
        // Each label is preceded by its length: "a.bc" becomes 1, a, 2, b, c, 0. A final dot adds
        // no empty label, as the loop ends once start reaches the size.
        wire += static_cast<char>(dot - start);
        wire.append(name, start, dot - start);
        start = dot + 1;
    }
    wire += '\0';
    return wire;
}

// Network byte order, high byte first: 300 is written as 1, 44. Bits above the low 16 are dropped.
void Append16(std::string& out, size_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// TCP may deliver a message in pieces, so this reads until `length` bytes are in. The two seconds
// apply to each wait, not to the whole read; timeout, error and a closed peer all give false.
bool RecvAll(int fd, char* into, size_t length) {
    size_t got = 0;
    while (got < length) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            return false;
        ssize_t n = recv(fd, into + got, length - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

DnsResponder::DnsResponder() {
    // UDP and TCP on 127.0.0.1 and ::1, all at one port.
    for (int attempt = 0; attempt < 50 && tcp_.empty(); ++attempt) {
        std::vector<int> udp;
        uint16_t port = 0;
        // The UDP pair settles the port first, and the TCP sockets must then get that same number.
        // If either is taken, the descriptors are closed and another attempt starts.
        if (!BindLoopbackPair(Loopback::Both, SOCK_DGRAM, udp, port))
            continue;
        int tcp4 = BindLoopback(AF_INET, SOCK_STREAM, port);
        int tcp6 = tcp4 >= 0 ? BindLoopback(AF_INET6, SOCK_STREAM, port) : -1;
        if (tcp6 >= 0 && listen(tcp4, 8) == 0 && listen(tcp6, 8) == 0) {
            udp_ = udp;
            tcp_ = {tcp4, tcp6};
            port_ = port;
            break;
        }
        for (int fd : udp)
            close(fd);
        if (tcp4 >= 0)
            close(tcp4);
        if (tcp6 >= 0)
            close(tcp6);
    }
    if (tcp_.empty())
        throw std::runtime_error("dns responder: cannot bind");
    // Started last, so the thread sees the final socket lists and can read them without a lock.
    thread_ = std::thread([this] { Loop(); });
}

DnsResponder::~DnsResponder() {
    // Loop checks the flag at least every 20 ms when idle, though an open TCP connection can delay
    // it longer. The join must come before the closes, or the thread could still be using the
    // descriptors.
    stop_ = true;
    thread_.join();
    for (int fd : udp_)
        close(fd);
    for (int fd : tcp_)
        close(fd);
}

void DnsResponder::Add(const std::string& name, const std::string& address) {
    // Tried as IPv4 with room for 4 bytes; text that does not parse as such is taken as IPv6, with
    // type 28 and 16 bytes.
    Record record{"", 1, std::string(4, '\0')};
    if (inet_pton(AF_INET, address.c_str(), record.data.data()) != 1) {
        record.type = 28;
        record.data.assign(16, '\0');
        inet_pton(AF_INET6, address.c_str(), record.data.data());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    names_[Lower(name)].push_back(record);
}

void DnsResponder::AddAlias(const std::string& name, const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The target stays as text, since Answer needs it both for the next lookup and in wire form.
    names_[Lower(name)].push_back({"", 5, target});
}

void DnsResponder::AddForeign(const std::string& name, const std::string& owner,
                              const std::string& address) {
    // Add has released the mutex by the time it returns; locking before the call would deadlock,
    // because std::mutex is not recursive.
    Add(name, address);
    std::lock_guard<std::mutex> lock(mutex_);
    names_[Lower(name)].back().owner = owner;
}

std::vector<std::string> DnsResponder::Queries(uint16_t type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, asked] : queries_)
        if (asked == type)
            names.push_back(name);
    return names;
}

void DnsResponder::ClearQueries() {
    std::lock_guard<std::mutex> lock(mutex_);
    queries_.clear();
}

int DnsResponder::TcpQueries() const {
    return tcpQueries_;
}

std::string DnsResponder::Answer(const unsigned char* query, size_t n) {
    // A DNS header is 12 bytes; anything shorter cannot be answered.
    if (n < 12)
        return {};
    // The question: labels up to the root, then type and class.
    size_t at = 12;
    std::string name;
    while (at < n && query[at] != 0) {
        size_t label = query[at];
        // Lengths above 63 are not plain labels, which also rules out compression pointers. The
        // second test keeps the label inside the query.
        if (label > 63 || at + 1 + label > n)
            return {};
        if (!name.empty())
            name += '.';
        name.append(reinterpret_cast<const char*>(query + at + 1), label);
        at += 1 + label;
    }
    // The five bytes are the root byte, type and class. For "a.bc" the labels fill offsets 12 to
    // 16, the root is at 17, the type at 18 and 19, and questionEnd is 22.
    if (at + 5 > n)
        return {};
    const size_t questionEnd = at + 5;
    const uint16_t type = static_cast<uint16_t>(query[at + 1] << 8 | query[at + 2]);

    std::string records;
    size_t count = 0;
    bool known = false;
    auto addRecord = [&](const std::string& wireOwner, uint16_t recordType,
                         const std::string& data) {
        records += wireOwner;
        Append16(records, recordType);
        Append16(records, 1);                    // class IN
        records += std::string("\0\0\0\x3c", 4); // TTL 60
        Append16(records, data.size());
        records += data;
        ++count;
    };
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the lookup, so unknown names are recorded too, while alias targets
        // followed below are not.
        queries_.emplace_back(name, type);
        std::string current = name;
        // A compression pointer to offset 12, where the question's name starts.
        std::string currentWire("\xC0\x0C", 2); // the question's name
        // The limit ends alias circles: two names pointing at each other yield eight CNAME records
        // and then stop.
        for (int link = 0; link < 8; ++link) {
            auto it = names_.find(Lower(current));
            if (it == names_.end())
                break;
            // Set for a name that exists even if it has no record of the asked type, so asking
            // AAAA of an IPv4-only name gives an empty success, not NXDOMAIN.
            known = true;
            std::string next;
            for (const Record& r : it->second) {
                // Only the first alias of a name is followed; address records beside it are still
                // added.
                if (r.type == 5 && next.empty()) {
                    addRecord(currentWire, 5, EncodeName(r.data));
                    next = r.data;
                } else if (r.type == type) {
                    addRecord(r.owner.empty() ? currentWire : EncodeName(r.owner), type, r.data);
                }
            }
            if (next.empty())
                break;
            current = next;
            currentWire = EncodeName(next);
        }
    }
    // Copying the query keeps its ID and question, and cuts off whatever followed the question.
    std::string reply(reinterpret_cast<const char*>(query), questionEnd);
    // For a query with only recursion desired, 0x01 becomes 0x85.
    reply[2] = static_cast<char>(0x84 | (query[2] & 0x79)); // QR, opcode, AA, RD
    reply[3] = static_cast<char>(0x80 | (known ? 0 : 3));   // RA, NXDOMAIN
    reply[4] = 0, reply[5] = 1;                             // one question
    reply[6] = static_cast<char>(count >> 8), reply[7] = static_cast<char>(count & 0xFF);
    // Authority and additional counts must be zero, since no such sections are sent.
    std::memset(reply.data() + 8, 0, 4);
    return reply + records;
}

// Serves one connection until the client closes, stalls or fails. It runs on the loop's thread, so
// other sockets wait meanwhile.
void DnsResponder::ServeTcp(int listener) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    unsigned char lengthBytes[2];
    std::string query;
    while (RecvAll(fd, reinterpret_cast<char*>(lengthBytes), 2)) {
        // Over TCP each message follows a two-byte length, high byte first; replies are framed
        // likewise.
        query.resize(static_cast<size_t>(lengthBytes[0] << 8 | lengthBytes[1]));
        if (!RecvAll(fd, query.data(), query.size()))
            break;
        ++tcpQueries_;
        std::string reply =
            Answer(reinterpret_cast<const unsigned char*>(query.data()), query.size());
        std::string framed;
        Append16(framed, reply.size());
        framed += reply;
        if (send(fd, framed.data(), framed.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(framed.size()))
            break;
    }
    close(fd);
}

void DnsResponder::Loop() {
    std::vector<pollfd> polls;
    for (int fd : udp_)
        polls.push_back({fd, POLLIN, 0});
    for (int fd : tcp_)
        polls.push_back({fd, POLLIN, 0});
    unsigned char query[kDatagramLimit];
    while (!stop_) {
        if (poll(polls.data(), polls.size(), 20) <= 0)
            continue;
        for (size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & POLLIN))
                continue;
            // UDP sockets were pushed first, so indexes from udp_.size() on are TCP listeners.
            if (i >= udp_.size()) {
                ServeTcp(polls[i].fd);
                continue;
            }
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            ssize_t n = recvfrom(polls[i].fd, query, sizeof query, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n <= 0)
                continue;
            std::string reply = Answer(query, static_cast<size_t>(n));
            if (reply.empty())
                continue;
            // With "a.bc" the question ends at 22 and each IPv4 record takes 16 bytes: 30 records
            // make 502 bytes and fit, 31 make 518 and are truncated.
            if (reply.size() > kDatagramLimit) {
                // Too long for a datagram: the question alone, marked truncated.
                size_t questionEnd = 12;
                while (questionEnd < reply.size() && reply[questionEnd] != 0)
                    questionEnd += 1 + static_cast<unsigned char>(reply[questionEnd]);
                reply.resize(questionEnd + 5);
                reply[2] = static_cast<char>(reply[2] | 0x02);
                // The records were cut off, so the answer count must drop to zero to match.
                reply[6] = reply[7] = 0;
            }
            sendto(polls[i].fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   fromLength);
        }
    }
}

} // namespace corvane::test
