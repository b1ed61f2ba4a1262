// The choice between the two name services, and a test seam for the
// system's own lookup.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace corvane {

using StackLookupFunction = std::function<std::optional<uint32_t>(const std::string& host)>;

// The system's own lookup (getaddrinfo, IPv4).
std::optional<uint32_t> StackLookUpHost(const std::string& host);

// Tests: replaces the system's lookup; an empty function restores it.
void SetStackLookupForTesting(StackLookupFunction lookup);

} // namespace corvane
