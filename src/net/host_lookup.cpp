/*
 * Finds the addresses of a host through the program's own DNS resolver, the system's getaddrinfo,
 * or one after the other, as the network flags permit. LookUpHost chooses the order and keeps in
 * file-wide flags which service answered, so each lookup depends on the ones before it.
 * ResolveToAddressText builds on it and gives the first address as text, or the host unchanged
 * when there is none.
 */
#include "net/host_lookup.h"

#include "config/gopher_setup.h"
#include "net/connection_table.h"
#include "net/resolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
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

// An empty function stands for getaddrinfo; the local static is built on first use, whatever the
// order of static set-up.
StackLookupFunction& StackHook() {
    static StackLookupFunction hook;
    return hook;
}

HostAddresses DnsLookUpHost(const std::string& host) {
    std::optional<HostEntry> entry = DnsGetHostByName(host);
    return entry ? std::move(entry->addresses) : HostAddresses();
}

} // namespace

HostAddresses StackLookUpHost(const std::string& host) {
    if (StackHook())
        return StackHook()(host);
    if (host.empty())
        return {};
    addrinfo hints{};
    // Both families are wanted, but one socket type, or getaddrinfo could list the same address
    // once per type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return {};
    HostAddresses addresses;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (!a->ai_addr)
            continue;
        HostAddress address;
        if (a->ai_family == AF_INET) {
            address.family = AF_INET;
            std::memcpy(address.bytes.data(),
                        &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, 4);
        } else if (a->ai_family == AF_INET6) {
            address.family = AF_INET6;
            std::memcpy(address.bytes.data(),
                        &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, 16);
        } else {
            continue;
        }
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

void SetStackLookupForTesting(StackLookupFunction lookup) {
    StackHook() = std::move(lookup);
}

HostAddresses LookUpHost(const std::string& host, uint16_t networkFlags) {
    // What was learnt under other flags may concern a service that is now switched off, so it is
    // dropped.
    if (networkFlags != previousFlags) {
        DnsAnswered = false;
        StackAnswered = false;
    }
    previousFlags = networkFlags;

    HostAddresses entry;
    // When DNS failed and the system's lookup then succeeded, the next name goes to the system
    // first and spares the wait for DNS. If that finds nothing, DNS gets its turn below, and a
    // success there puts DNS first again.
    if (StackAnswered && !DnsAnswered)
        entry = StackLookUpHost(host);
    if (entry.empty() && (networkFlags & NetUseDns)) {
        entry = DnsLookUpHost(host);
        DnsAnswered = !entry.empty();
    }
    if (entry.empty() && (networkFlags & NetUseVendor)) {
        entry = StackLookUpHost(host);
        StackAnswered = !entry.empty();
    }
    return entry;
}

std::string ResolveToAddressText(const std::string& host, uint16_t networkFlags) {
    const std::string bare(WithoutBrackets(host));
    HostAddresses addresses;
    if (std::optional<HostAddress> numeric = NumericHostAddress(bare); numeric && bare != host)
        addresses.push_back(*numeric); // "[v6]": the address inside
    else
        addresses = LookUpHost(host, networkFlags);
    if (addresses.empty())
        return host;
    // A v4-mapped address is given as the IPv4 one: programs read it plainly.
    const std::string text = AddressText(Unmapped(addresses.front()));
    return text.empty() ? host : text;
}

} // namespace corvane
