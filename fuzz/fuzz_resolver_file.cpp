// RESOLV.CF as the Network Setup dialog reads and rewrites it, the
// resolver's own reading of it (the configuration it builds against a model
// of the file's rules), and the hosts file reader. Nothing here sends a
// query.
#include "fuzz_support.h"

#include "config/resolver_file.h"
#include "net/resolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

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

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<std::string> ModelWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (Blank(c) || c == '\r' || c == '\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<HostAddress> ModelAddress(const std::string& word) {
    in_addr v4{};
    if (inet_aton(word.c_str(), &v4))
        return Ipv4Address(v4.s_addr);
    HostAddress v6;
    v6.family = AF_INET6;
    if (inet_pton(AF_INET6, word.c_str(), v6.bytes.data()) == 1)
        return v6;
    return std::nullopt;
}

// The resolver's rules for its file: lines of up to 511 bytes (the rest of
// a longer one skipped), each ending at a NUL or its line end; "domain"
// sets the default domain and forgets the search list, "search" sets the
// list and the domain, "nameserver" adds up to three servers; without a
// domain the host's own gives one; without a search list the domain and its
// parents of two labels or more form it, six at most.
ResolverConfiguration ModelConfiguration(std::string_view text) {
    constexpr size_t kSearchMax = 6;
    std::string domain;
    std::vector<std::string> search;
    bool haveSearch = false;
    ResolverConfiguration m;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string line(text.substr(at, std::min<size_t>(end - at, 511)));
        at = lf == std::string_view::npos ? text.size() : lf + 1;
        line.resize(std::min(line.size(), line.find('\0')));
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.starts_with("domain")) {
            const std::string rest = Trimmed(std::string_view(line).substr(6));
            if (rest.empty())
                continue;
            domain = rest.substr(0, 255);
            haveSearch = false;
            search.clear();
        } else if (line.starts_with("search")) {
            std::vector<std::string> words = ModelWords(std::string_view(line).substr(6));
            if (words.empty())
                continue;
            words.resize(std::min(words.size(), kSearchMax));
            search = words;
            domain = words.front().substr(0, 255);
            haveSearch = true;
        } else if (line.starts_with("nameserver")) {
            const std::vector<std::string> words = ModelWords(std::string_view(line).substr(10));
            if (m.nameServers.size() < 3 && !words.empty())
                if (std::optional<HostAddress> address = ModelAddress(words.front()))
                    m.nameServers.push_back(*address);
        }
    }
    if (domain.empty()) {
        char host[257] = {};
        if (gethostname(host, 256) == 0)
            if (const char* dot = std::strchr(host, '.'))
                domain = dot + 1;
    }
    if (!haveSearch && !domain.empty()) {
        search.push_back(domain);
        for (size_t dot = domain.find('.'); dot != std::string::npos;
             dot = domain.find('.', dot + 1)) {
            const std::string parent = domain.substr(dot + 1);
            if (parent.find('.') == std::string::npos || search.size() >= kSearchMax)
                break;
            search.push_back(parent);
        }
    }
    m.defaultDomain = domain;
    m.searchList = search;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    unsetenv("LOCALDOMAIN");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const ResolverFields fields = ParseResolverFields(text);
    Check(fields.domain.size() <= kResolverFieldLimit, "domain longer than the field");
    for (const std::string& server : fields.nameServers)
        Check(server.size() <= kResolverFieldLimit, "server longer than the field");
    const std::string rebuilt = BuildResolverFile(fields, text);
    const ResolverFields again = ParseResolverFields(rebuilt);
    Check(again.domain == fields.domain, "rewrite changed the domain");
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
    SetResolverPath(path);
    ReloadResolverConfig();
    const ResolverConfiguration built = CurrentResolverConfiguration();
    const ResolverConfiguration model = ModelConfiguration(text);
    Check(built.defaultDomain == model.defaultDomain, "default domain differs from the model");
    Check(built.searchList == model.searchList, "search list differs from the model");
    Check(built.nameServers == model.nameServers, "name servers differ from the model");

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
