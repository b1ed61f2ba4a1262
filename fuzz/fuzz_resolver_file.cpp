// RESOLV.CF as the Network Setup dialog reads and rewrites it, the
// resolver's own reading of it, and the hosts file reader. Nothing here
// sends a query.
#include "fuzz_support.h"

#include "config/resolver_file.h"
#include "net/resolver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// The second word of the first line that has one: a name the hosts file
// may know.
std::string SomeName(std::string_view text) {
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < text.size() && !blank(text[i]) && text[i] != '\n')
        ++i;
    while (i < text.size() && blank(text[i]))
        ++i;
    size_t start = i;
    while (i < text.size() && !blank(text[i]) && text[i] != '\n' && text[i] != '\r')
        ++i;
    return std::string(text.substr(start, i - start));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once before the first input, so the home is in place before any code
    // under test runs.
    UseScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const ResolverFields fields = ParseResolverFields(text);
    Check(fields.domain.size() <= kResolverFieldLimit, "domain longer than the field");
    for (const std::string& server : fields.nameServers)
        Check(server.size() <= kResolverFieldLimit, "server longer than the field");
    // The rewrite gets the original text as well as the fields, and parsing its result must give
    // back the same domain and servers.
    const std::string rebuilt = BuildResolverFile(fields, text);
    const ResolverFields again = ParseResolverFields(rebuilt);
    Check(again.domain == fields.domain, "rewrite changed the domain");
    // The rewrite closes gaps between servers: fields of "a", "", "b" must read back with "a" at 0
    // and "b" at 1, so next moves only for servers that are not empty.
    size_t next = 0;
    for (const std::string& server : fields.nameServers) {
        if (server.empty())
            continue;
        Check(again.nameServers[next++] == server, "rewrite lost a name server");
    }
    Consume(rebuilt);

    const std::string path = ScratchDirectory() + "/RESOLV.CF";
    if (!WriteFile(path, text))
        Fail("cannot write the scratch file");
    Check(ReadResolverFields(path).domain == fields.domain, "file and text differ");
    // The reload has no result to check here; it only has to survive the same bytes.
    SetResolverPath(path);
    ReloadResolverConfig();

    // The one scratch file now serves as the hosts file too, so a name taken from its own text has
    // a chance of being found.
    setenv("CORVANE_HOSTS_FILE", path.c_str(), 1);
    const std::string name = SomeName(text);
    if (!name.empty()) {
        if (const std::optional<HostEntry> entry = SearchHostsFile(name)) {
            Check(!entry->addresses.empty(), "hosts entry without an address");
            Check(std::is_partitioned(entry->addresses.begin(), entry->addresses.end(),
                                      [](const HostAddress& a) { return a.family == AF_INET6; }),
                  "an IPv4 address before an IPv6 one");
            Consume(entry->name);
        }
    }
    return 0;
}
