// The DNS side of host lookup: glibc's stub resolver driven by the client's
// own RESOLV.CF, with the hosts file as fallback when no name server can be
// reached.
#pragma once

#include "net/host_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// One lookup result: every address, in the order to try them.
struct HostEntry {
    std::string name;
    std::vector<std::string> aliases;
    HostAddresses addresses;
};

// The configuration file the next resolver set-up reads; "" leaves it as it is.
void SetResolverPath(const std::string& path);
const std::string& ResolverPath();
// Reads the configuration file now.
void ReloadResolverConfig();

// What the last set-up built from the configuration file (and LOCALDOMAIN,
// and the host's own name when neither gives a domain): the default domain,
// the search list and the name servers, in the order they are asked.
struct ResolverConfiguration {
    std::string defaultDomain;
    std::vector<std::string> searchList;
    HostAddresses nameServers;
};
ResolverConfiguration CurrentResolverConfiguration();

// The DNS host lookup: dotted names and IPv6 addresses are converted, other
// names searched in DNS (class IN, type A and then type AAAA) with the
// configured search rules, IPv6 addresses first; when no name server can be
// reached the hosts file is searched.
std::optional<HostEntry> DnsGetHostByName(const std::string& name);

// The addresses a DNS answer gives for the name it was asked: records of
// `type` (ns_t_a or ns_t_aaaa) whose owner is the question's name or a
// target of the CNAME chain from it; records for any other owner are
// ignored. Nothing when the message cannot be read or holds no address.
std::optional<HostEntry> ReadDnsAnswer(const unsigned char* message, size_t length, int type);

// The hosts file: $CORVANE_HOSTS_FILE, else /etc/hosts. Every line that
// names the host adds its address (IPv6 ones first); the first such line
// gives the official name and the aliases.
std::string HostsFilePath();
std::optional<HostEntry> SearchHostsFile(const std::string& name);

// Tests: the port the configured name servers are asked on (0: 53). Takes
// effect at the next resolver set-up.
void SetNameServerPortForTesting(uint16_t port);

} // namespace corvane
