#include "support/dns_responder.h"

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

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

DnsResponder::DnsResponder() {
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(socket_);
        throw std::runtime_error("dns responder: cannot bind");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

DnsResponder::~DnsResponder() {
    stop_ = true;
    thread_.join();
    close(socket_);
}

void DnsResponder::Add(const std::string& name, const std::string& dottedAddress) {
    in_addr a{};
    inet_pton(AF_INET, dottedAddress.c_str(), &a);
    std::lock_guard<std::mutex> lock(mutex_);
    names_[Lower(name)] = a.s_addr;
}

std::vector<std::string> DnsResponder::Queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

void DnsResponder::ClearQueries() {
    std::lock_guard<std::mutex> lock(mutex_);
    queries_.clear();
}

void DnsResponder::Loop() {
    unsigned char query[512];
    while (!stop_) {
        pollfd p{socket_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n = recvfrom(socket_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from),
                             &fromLength);
        if (n < 12)
            continue;
        // The question: labels up to the root, then type and class.
        size_t at = 12;
        std::string name;
        bool valid = true;
        while (at < static_cast<size_t>(n) && query[at] != 0) {
            size_t label = query[at];
            if (label > 63 || at + 1 + label > static_cast<size_t>(n)) {
                valid = false;
                break;
            }
            if (!name.empty())
                name += '.';
            name.append(reinterpret_cast<const char*>(query + at + 1), label);
            at += 1 + label;
        }
        if (!valid || at + 5 > static_cast<size_t>(n))
            continue;
        size_t questionEnd = at + 5;
        uint16_t type = static_cast<uint16_t>(query[at + 1] << 8 | query[at + 2]);

        std::optional<uint32_t> address;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queries_.push_back(name);
            auto it = names_.find(Lower(name));
            if (it != names_.end())
                address = it->second;
        }
        unsigned char reply[600];
        std::memcpy(reply, query, questionEnd);
        reply[2] = static_cast<unsigned char>(0x84 | (query[2] & 0x79)); // QR, opcode, AA, RD
        reply[3] = static_cast<unsigned char>(0x80 | (address ? 0 : 3)); // RA, NXDOMAIN
        reply[4] = 0, reply[5] = 1;                                      // one question
        reply[6] = 0, reply[7] = (address && type == 1) ? 1 : 0;
        std::memset(reply + 8, 0, 4);
        size_t length = questionEnd;
        if (address && type == 1) {
            const unsigned char record[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4};
            std::memcpy(reply + length, record, sizeof record);
            length += sizeof record;
            std::memcpy(reply + length, &*address, 4);
            length += 4;
        }
        sendto(socket_, reply, length, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

} // namespace corvane::test
