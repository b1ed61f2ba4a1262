// The choice between the two name services, and a test seam for the
// system's own lookup.
#pragma once

#include "net/host_address.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvane {

using StackLookupFunction = std::function<HostAddresses(const std::string& host)>;

// The system's own lookup (getaddrinfo): every IPv6 and IPv4 address of the
// host in the system's order of preference; empty when none is known.
HostAddresses StackLookUpHost(const std::string& host);

// Tests: replaces the system's lookup; an empty function restores it.
void SetStackLookupForTesting(StackLookupFunction lookup);

} // namespace corvane
