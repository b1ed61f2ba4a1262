/*
 * Converts a host address between its text, its raw bytes and the sockaddr that system calls take.
 * NumericHostAddress strips brackets through WithoutBrackets and leaves the parsing to inet_pton,
 * while AddressText and SocketAddressOf go the opposite way. The family field tells how many of
 * the sixteen bytes count; an IPv4 address leaves the other twelve zero, which the defaulted
 * comparison relies on.
 */
#include "net/host_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace corvane {

HostAddress Ipv4Address(uint32_t networkOrder) {
    HostAddress address;
    address.family = AF_INET;
    std::memcpy(address.bytes.data(), &networkOrder, 4);
    return address;
}

std::string_view WithoutBrackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::optional<HostAddress> NumericHostAddress(std::string_view text) {
    const std::string bare(WithoutBrackets(text));
    if (bare.find('\0') != std::string::npos)
        return std::nullopt;
    HostAddress address;
    if (bare.size() == text.size() && inet_pton(AF_INET, bare.c_str(), address.bytes.data()) == 1) {
        address.family = AF_INET;
        return address;
    }
    if (inet_pton(AF_INET6, bare.c_str(), address.bytes.data()) == 1) {
        address.family = AF_INET6;
        return address;
    }
    return std::nullopt;
}

bool IsIpv6AddressText(std::string_view text) {
    std::optional<HostAddress> address = NumericHostAddress(text);
    return address && address->family == AF_INET6;
}

HostAddress Unmapped(const HostAddress& address) {
    constexpr std::array<uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (address.family != AF_INET6 ||
        !std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), address.bytes.begin()))
        return address;
    HostAddress v4;
    std::copy(address.bytes.begin() + 12, address.bytes.end(), v4.bytes.begin());
    return v4;
}

std::string AddressText(const HostAddress& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(address.family, address.bytes.data(), text, sizeof text))
        return std::string();
    return text;
}

socklen_t SocketAddressOf(const HostAddress& address, uint16_t port, sockaddr_storage& out) {
    std::memset(&out, 0, sizeof out);
    if (address.family == AF_INET6) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        std::memcpy(&in6.sin6_addr, address.bytes.data(), 16);
        return sizeof in6;
    }
    auto& in4 = reinterpret_cast<sockaddr_in&>(out);
    in4.sin_family = AF_INET;
    in4.sin_port = htons(port);
    std::memcpy(&in4.sin_addr, address.bytes.data(), 4);
    return sizeof in4;
}

} // namespace corvane
