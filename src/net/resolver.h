// The DNS side of host lookup: glibc's stub resolver driven by the client's
// own RESOLV.CF, with the hosts file as fallback when no name server can be
// reached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// One lookup result; callers use the first address.
struct HostEntry {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<uint32_t> addresses; // IPv4, network byte order
};

// The configuration file the next resolver set-up reads; "" leaves it as it is.
void SetResolverPath(const std::string& path);
const std::string& ResolverPath();
// Reads the configuration file now.
void ReloadResolverConfig();

// The DNS host lookup: dotted names are converted, other names searched in
// DNS (class IN, type A) with the configured search rules; when no name
// server can be reached the hosts file is searched.
std::optional<HostEntry> DnsGetHostByName(const std::string& name);

// The hosts file: $CORVANE_HOSTS_FILE, else /etc/hosts.
std::string HostsFilePath();
std::optional<HostEntry> SearchHostsFile(const std::string& name);

// Tests: the port the configured name servers are asked on (0: 53). Takes
// effect at the next resolver set-up.
void SetNameServerPortForTesting(uint16_t port);

} // namespace corvane
