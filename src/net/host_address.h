// One IPv4 or IPv6 address of a host, and its text forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>

namespace corvane {

struct HostAddress {
    int family = AF_INET;            // AF_INET or AF_INET6
    std::array<uint8_t, 16> bytes{}; // network byte order; 4 used for IPv4

    bool operator==(const HostAddress&) const = default;
};

using HostAddresses = std::vector<HostAddress>;

// An IPv4 address from its 32-bit value in network byte order.
HostAddress Ipv4Address(uint32_t networkOrder);
// A dotted-decimal IPv4 address (four decimal parts) or an IPv6 address in
// its usual text form, with or without brackets; nothing for a name.
std::optional<HostAddress> NumericHostAddress(std::string_view text);
// True when `text` is an IPv6 address, with or without brackets.
bool IsIpv6AddressText(std::string_view text);
// The host without the brackets around an IPv6 address.
std::string_view WithoutBrackets(std::string_view host);
// A v4-mapped IPv6 address (::ffff:a.b.c.d) as the IPv4 address it holds;
// any other address as it is.
HostAddress Unmapped(const HostAddress& address);
// The usual text form: dotted decimal, or RFC 5952 for IPv6 (no brackets).
std::string AddressText(const HostAddress& address);

// The socket address of `address` at `port`; its length.
socklen_t SocketAddressOf(const HostAddress& address, uint16_t port, sockaddr_storage& out);

} // namespace corvane
