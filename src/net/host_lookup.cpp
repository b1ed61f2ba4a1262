#include "net/host_lookup.h"

#include "config/gopher_setup.h"
#include "net/connection_table.h"
#include "net/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace corvane {

namespace {

// Which service found the last name it was asked for, for the flags of the
// previous lookup.
uint16_t previousFlags = 0;
bool DnsAnswered = false;
bool StackAnswered = false;

StackLookupFunction& StackHook() {
    static StackLookupFunction hook;
    return hook;
}

std::optional<uint32_t> DnsLookUpHost(const std::string& host) {
    std::optional<HostEntry> entry = DnsGetHostByName(host);
    if (!entry || entry->addresses.empty())
        return std::nullopt;
    return entry->addresses.front();
}

} // namespace

std::optional<uint32_t> StackLookUpHost(const std::string& host) {
    if (StackHook())
        return StackHook()(host);
    if (host.empty())
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return std::nullopt;
    std::optional<uint32_t> address;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr) {
            address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

void SetStackLookupForTesting(StackLookupFunction lookup) {
    StackHook() = std::move(lookup);
}

std::optional<uint32_t> LookUpHost(const std::string& host, uint16_t networkFlags) {
    if (networkFlags != previousFlags) {
        DnsAnswered = false;
        StackAnswered = false;
    }
    previousFlags = networkFlags;

    std::optional<uint32_t> entry;
    if (StackAnswered && !DnsAnswered)
        entry = StackLookUpHost(host);
    if (!entry && (networkFlags & NetUseDns)) {
        entry = DnsLookUpHost(host);
        DnsAnswered = entry.has_value();
    }
    if (!entry && (networkFlags & NetUseVendor)) {
        entry = StackLookUpHost(host);
        StackAnswered = entry.has_value();
    }
    return entry;
}

std::string ResolveToAddressText(const std::string& host, uint16_t networkFlags) {
    std::optional<uint32_t> address = LookUpHost(host, networkFlags);
    if (!address)
        return host;
    in_addr a{};
    a.s_addr = *address;
    char text[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &a, text, sizeof text))
        return host;
    return text;
}

} // namespace corvane
