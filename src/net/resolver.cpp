#include "net/resolver.h"

#include "config/gopher_setup.h"
#include "platform/file_replace.h"

#include <algorithm>
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <strings.h>
#include <unistd.h>

namespace corvane {

namespace {

// Domains are cut to 255 characters, which leaves room for the terminating NUL.
constexpr size_t kDomainLimit = 256;
constexpr size_t kLineSize = 512; // lines of up to 511 characters
constexpr int kMaxServers = 3;
// The largest DNS message: an answer that came by TCP after a truncated
// datagram is read whole.
constexpr size_t kAnswerSize = 65535;

std::string configurationPath;
// In host byte order; zero means the standard DNS port.
uint16_t nameServerPort = 0;

// The library's state holds raw pointers into the strings beside it, so the two must live and stay
// in place together; a plain copy would point into the old object.
struct ResolverState {
    bool built = false;
    struct __res_state res;
    // The search list the resolver state points into.
    std::string search[MAXDNSRCH];
};

ResolverState& State() {
    static ResolverState state{};
    return state;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line without its line end (CR LF or LF).
std::string WithoutLineEnd(const char* line) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Splits at blanks and line ends; runs of them count as one, so " a \t b" gives "a" and "b", and
// blank text gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (IsBlank(text[i]) || text[i] == '\r' || text[i] == '\n'))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The line must be at least keywordLength long, as substr throws otherwise; callers test it with
// StartsWith first. "domain  example.org " gives "example.org".
std::string AfterKeyword(const std::string& line, size_t keywordLength) {
    size_t i = keywordLength;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && IsBlank(rest.back()))
        rest.pop_back();
    return rest;
}

bool StartsWith(const std::string& line, const char* keyword) {
    return line.compare(0, std::strlen(keyword), keyword) == 0;
}

// A configuration file open for reading when it is a regular file.
std::FILE* OpenConfigFile(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "r");
    if (!file)
        close(fd);
    return file;
}

// Reads one line of at most 511 characters; the rest of a longer line is
// skipped.
bool ReadConfigLine(std::FILE* file, std::string& line) {
    // Cleared first, so that a line feed found in it is this line's even
    // when a NUL byte stands before it.
    char buffer[kLineSize] = {};
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    if (!std::memchr(buffer, '\n', sizeof buffer)) {
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    line = WithoutLineEnd(buffer);
    return true;
}

// A "nameserver" or hosts-file address: dotted-decimal IPv4, or IPv6.
std::optional<HostAddress> AddressWord(const std::string& word) {
    // inet_aton also takes short forms, so "127.1" is 127.0.0.1. It refuses text with a colon,
    // which leaves IPv6 for the second try.
    in_addr v4{};
    if (inet_aton(word.c_str(), &v4))
        return Ipv4Address(v4.s_addr);
    HostAddress v6;
    v6.family = AF_INET6;
    if (inet_pton(AF_INET6, word.c_str(), v6.bytes.data()) == 1)
        return v6;
    return std::nullopt;
}

// Puts the servers into the library's state. IPv4 servers go into
// nsaddr_list; an IPv6 server is an empty nsaddr_list entry with its
// address in the extension list, which the library owns and frees.
void SetNameServers(struct __res_state& r, const HostAddress* servers, int count) {
    const uint16_t port = htons(nameServerPort ? nameServerPort : NAMESERVER_PORT);
    for (int i = 0; i < MAXNS; ++i) {
        // res_ninit may have stored IPv6 servers here from the system's configuration, so they are
        // freed before the slots are reused. Empty slots are null, which free accepts.
        std::free(r._u._ext.nsaddrs[i]);
        r._u._ext.nsaddrs[i] = nullptr;
        r._u._ext.nssocks[i] = -1;
        std::memset(&r.nsaddr_list[i], 0, sizeof r.nsaddr_list[i]);
    }
    r._u._ext.nscount = 0;
    r.nscount = 0;
    for (int i = 0; i < count && i < MAXNS; ++i) {
        if (servers[i].family == AF_INET6) {
            auto* address = static_cast<sockaddr_in6*>(std::calloc(1, sizeof(sockaddr_in6)));
            if (!address)
                break;
            address->sin6_family = AF_INET6;
            address->sin6_port = port;
            std::memcpy(&address->sin6_addr, servers[i].bytes.data(), 16);
            r._u._ext.nsaddrs[i] = address;
        } else {
            r.nsaddr_list[i].sin_family = AF_INET;
            r.nsaddr_list[i].sin_port = port;
            std::memcpy(&r.nsaddr_list[i].sin_addr, servers[i].bytes.data(), 4);
        }
        // The count grows with each finished entry, so if an allocation fails the servers before
        // it stay in use.
        r.nscount = i + 1;
    }
}

// Builds the resolver state from the configuration file.
void BuildState() {
    ResolverState& s = State();
    if (s.built)
        res_nclose(&s.res);
    std::memset(&s.res, 0, sizeof s.res);
    // res_ninit gives the library's private parts their set-up; everything
    // it read from the system's configuration is replaced below.
    res_ninit(&s.res);
    s.built = true;

    std::string defaultDomain;
    std::vector<std::string> searchList;
    bool haveSearch = false;
    HostAddress servers[kMaxServers];
    int serverCount = 0;

    const char* localDomain = std::getenv("LOCALDOMAIN");
    if (localDomain)
        defaultDomain = std::string(localDomain).substr(0, kDomainLimit - 1);

    // A pipe or device in its place is no configuration, and must not stall.
    if (std::FILE* file = OpenConfigFile(ResolverPath())) {
        std::string line;
        while (ReadConfigLine(file, line)) {
            if (StartsWith(line, "domain")) {
                if (localDomain)
                    continue;
                std::string rest = AfterKeyword(line, 6);
                if (rest.empty())
                    continue;
                defaultDomain = rest.substr(0, kDomainLimit - 1);
                haveSearch = false;
                searchList.clear();
            } else if (StartsWith(line, "search")) {
                if (localDomain)
                    continue;
                std::vector<std::string> words = Words(AfterKeyword(line, 6));
                if (words.empty())
                    continue;
                if (words.size() > MAXDNSRCH)
                    words.resize(MAXDNSRCH);
                searchList = words;
                defaultDomain = words.front().substr(0, kDomainLimit - 1);
                haveSearch = true;
            } else if (StartsWith(line, "nameserver")) {
                std::vector<std::string> words = Words(AfterKeyword(line, 10));
                if (serverCount < kMaxServers && !words.empty()) {
                    if (std::optional<HostAddress> address = AddressWord(words.front()))
                        servers[serverCount++] = *address;
                }
            }
        }
        std::fclose(file);
    }

    if (defaultDomain.empty()) {
        char host[kDomainLimit + 1] = {};
        if (gethostname(host, kDomainLimit) == 0) {
            host[kDomainLimit] = '\0';
            if (const char* dot = std::strchr(host, '.'))
                defaultDomain = dot + 1;
        }
    }
    if (!haveSearch && !defaultDomain.empty()) {
        searchList.push_back(defaultDomain);
        for (size_t dot = defaultDomain.find('.'); dot != std::string::npos;
             dot = defaultDomain.find('.', dot + 1)) {
            std::string parent = defaultDomain.substr(dot + 1);
            if (parent.find('.') == std::string::npos || searchList.size() >= MAXDNSRCH)
                break;
            searchList.push_back(parent);
        }
    }

    struct __res_state& r = s.res;
    SetNameServers(r, servers, serverCount);
    std::memset(r.defdname, 0, sizeof r.defdname);
    std::strncpy(r.defdname, defaultDomain.c_str(), sizeof r.defdname - 1);
    for (int i = 0; i <= MAXDNSRCH; ++i)
        r.dnsrch[i] = nullptr;
    for (size_t i = 0; i < searchList.size() && i < MAXDNSRCH; ++i) {
        s.search[i] = searchList[i];
        r.dnsrch[i] = s.search[i].data();
    }
    r.retrans = 5;
    r.retry = 2;
    // Names with dots try the search list first and then stand alone; names
    // without a dot only try the search list.
    r.ndots = RES_MAXNDOTS;
    r.options = RES_INIT | RES_RECURSE | RES_DEFNAMES | RES_DNSRCH | RES_NOTLDQUERY;
}

bool IsDottedName(const std::string& name) {
    if (name.empty() || name[0] < '0' || name[0] > '9' || name.back() == '.')
        return false;
    for (char c : name)
        if ((c < '0' || c > '9') && c != '.')
            return false;
    return true;
}

// DNS names compare without regard to case or a final dot.
bool SameName(std::string a, std::string b) {
    // The arguments are copies, so the dot can be cut off without touching the caller's strings.
    if (!a.empty() && a.back() == '.')
        a.pop_back();
    if (!b.empty() && b.back() == '.')
        b.pop_back();
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool InChain(const std::vector<std::string>& chain, const std::string& name) {
    for (const std::string& link : chain)
        if (SameName(link, name))
            return true;
    return false;
}

// IPv6 addresses before IPv4 ones, each family in its own order.
void Ipv6First(HostAddresses& addresses) {
    std::stable_partition(addresses.begin(), addresses.end(),
                          [](const HostAddress& a) { return a.family == AF_INET6; });
}

} // namespace

// Works in three steps: collect the CNAME and address records, follow the names from the question,
// then keep the addresses owned by a name on that path. A message that cannot be parsed and one
// without a usable address both give nothing.
std::optional<HostEntry> ReadDnsAnswer(const unsigned char* message, size_t length, int type) {
    const size_t addressLength = type == ns_t_aaaa ? 16 : 4;
    const int family = type == ns_t_aaaa ? AF_INET6 : AF_INET;
    ns_msg parsed;
    // The length is checked before it is narrowed to int for the parser.
    if (length > kAnswerSize || ns_initparse(message, static_cast<int>(length), &parsed) < 0)
        return std::nullopt;
    ns_rr question;
    if (ns_msg_count(parsed, ns_s_qd) < 1 || ns_parserr(&parsed, ns_s_qd, 0, &question) < 0)
        return std::nullopt;

    struct Record {
        std::string owner;
        bool alias;         // a CNAME; `target` holds where it points
        std::string target; // or the address bytes
    };
    std::vector<Record> records;
    const int count = ns_msg_count(parsed, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr record;
        // A damaged record ends the reading, but the records before it are still used.
        if (ns_parserr(&parsed, ns_s_an, i, &record) < 0)
            break;
        if (ns_rr_class(record) != ns_c_in)
            continue;
        if (ns_rr_type(record) == ns_t_cname) {
            char target[NS_MAXDNAME];
            // The target may be compressed with pointers to earlier parts of the message, so the
            // call needs the message's bounds as well as the record.
            if (ns_name_uncompress(ns_msg_base(parsed), ns_msg_end(parsed), ns_rr_rdata(record),
                                   target, sizeof target) < 0)
                continue;
            // The strings own their bytes, so a record outlives the loop's buffers. Address bytes
            // are stored with an explicit length because they may contain zeros.
            records.push_back({ns_rr_name(record), true, target});
        } else if (ns_rr_type(record) == type && ns_rr_rdlen(record) == addressLength) {
            records.push_back(
                {ns_rr_name(record), false,
                 std::string(reinterpret_cast<const char*>(ns_rr_rdata(record)), addressLength)});
        }
    }

    // The chain of names from the question through its CNAME records, in
    // whatever order the records came; a loop ends it.
    std::vector<std::string> chain{ns_rr_name(question)};
    // Each round adds at most one new name and then scans from the start, since the next CNAME may
    // stand earlier. With "b CNAME c" before "a CNAME b" and a question for "a", the chain grows
    // to a, b, c in two rounds and the third ends it.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Record& record : records) {
            if (record.alias && SameName(record.owner, chain.back()) &&
                !InChain(chain, record.target)) {
                chain.push_back(record.target);
                grew = true;
                break;
            }
        }
    }

    HostEntry entry;
    for (const Record& record : records) {
        // An address whose owner is not on the chain does not belong to the name that was asked
        // for.
        if (record.alias || !InChain(chain, record.owner))
            continue;
        HostAddress address;
        address.family = family;
        std::memcpy(address.bytes.data(), record.target.data(), addressLength);
        if (std::find(entry.addresses.begin(), entry.addresses.end(), address) ==
            entry.addresses.end())
            entry.addresses.push_back(address);
    }
    if (entry.addresses.empty())
        return std::nullopt;
    // The last name in the chain is the canonical one and those before it are aliases. The chain
    // starts with the question, so it is not empty; without a CNAME there are no aliases.
    entry.name = chain.back();
    entry.aliases.assign(chain.begin(), chain.end() - 1);
    return entry;
}

void SetResolverPath(const std::string& path) {
    // An empty path keeps the one in use.
    if (!path.empty())
        configurationPath = path;
}

const std::string& ResolverPath() {
    // The default is worked out only when a path is first needed and none was set.
    if (configurationPath.empty())
        configurationPath = SettingsFilePath("RESOLV.CF");
    return configurationPath;
}

void ReloadResolverConfig() {
    BuildState();
}

ResolverConfiguration CurrentResolverConfiguration() {
    ResolverState& s = State();
    if (!s.built)
        BuildState();
    const struct __res_state& r = s.res;
    ResolverConfiguration configuration;
    configuration.defaultDomain = r.defdname;
    for (int i = 0; i < MAXDNSRCH && r.dnsrch[i]; ++i)
        configuration.searchList.emplace_back(r.dnsrch[i]);
    for (int i = 0; i < r.nscount && i < MAXNS; ++i) {
        if (const sockaddr_in6* v6 = r._u._ext.nsaddrs[i]) {
            HostAddress address;
            address.family = AF_INET6;
            std::memcpy(address.bytes.data(), &v6->sin6_addr, 16);
            configuration.nameServers.push_back(address);
        } else {
            configuration.nameServers.push_back(Ipv4Address(r.nsaddr_list[i].sin_addr.s_addr));
        }
    }
    return configuration;
}

void SetNameServerPortForTesting(uint16_t port) {
    nameServerPort = port;
}

std::string HostsFilePath() {
    const char* path = std::getenv("CORVANE_HOSTS_FILE");
    // A variable that is set but empty counts as unset.
    return (path && *path) ? std::string(path) : std::string("/etc/hosts");
}

std::optional<HostEntry> SearchHostsFile(const std::string& name) {
    std::FILE* file = std::fopen(HostsFilePath().c_str(), "r");
    if (!file)
        return std::nullopt;
    std::optional<HostEntry> result;
    std::string line;
    while (ReadConfigLine(file, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::vector<std::string> words = Words(line);
        // An address and at least one name are needed; words[1] and begin() + 2 below rely on it.
        if (words.size() < 2)
            continue;
        std::optional<HostAddress> address = AddressWord(words[0]);
        if (!address)
            continue;
        for (size_t i = 1; i < words.size(); ++i) {
            if (strcasecmp(words[i].c_str(), name.c_str()) != 0)
                continue;
            if (!result) {
                result.emplace();
                result->name = words[1];
                result->aliases.assign(words.begin() + 2, words.end());
            }
            if (std::find(result->addresses.begin(), result->addresses.end(), *address) ==
                result->addresses.end())
                result->addresses.push_back(*address);
            // A line holds one address, so further matches on it would add nothing.
            break;
        }
    }
    std::fclose(file);
    if (result)
        Ipv6First(result->addresses);
    return result;
}

std::optional<HostEntry> DnsGetHostByName(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    if (IsDottedName(name)) {
        in_addr address{};
        if (!inet_aton(name.c_str(), &address))
            return std::nullopt;
        HostEntry entry;
        entry.name = name;
        entry.addresses.push_back(Ipv4Address(address.s_addr));
        return entry;
    }
    if (name.find(':') != std::string::npos) {
        // No host name holds a colon: an IPv6 address, or nothing.
        std::optional<HostAddress> address = NumericHostAddress(name);
        if (!address || address->family != AF_INET6)
            return std::nullopt;
        HostEntry entry;
        entry.name = name;
        entry.addresses.push_back(*address);
        return entry;
    }
    ResolverState& s = State();
    if (!s.built)
        BuildState();
    if (s.res.nscount == 0)
        return SearchHostsFile(name);

    // A first, as ever; AAAA then, unless the name does not exist or no
    // server answered at all, so that a dead server costs no more time.
    std::vector<unsigned char> answer(kAnswerSize);
    std::optional<HostEntry> found;
    for (int type : {ns_t_a, ns_t_aaaa}) {
        // Cleared so that the tests after a failure do not see an error left by an earlier call.
        errno = 0;
        int length = res_nsearch(&s.res, name.c_str(), ns_c_in, type, answer.data(),
                                 static_cast<int>(answer.size()));
        if (length < 0) {
            // glibc reports ECONNREFUSED when no server could be reached at all.
            if (errno == ECONNREFUSED && !found)
                return SearchHostsFile(name);
            if (type == ns_t_a && (errno == ETIMEDOUT || s.res.res_h_errno == HOST_NOT_FOUND))
                break;
            // Other failures, such as a name that exists without an A record, move on to the next
            // type, so a host with only IPv6 is still found.
            continue;
        }
        std::optional<HostEntry> entry =
            ReadDnsAnswer(answer.data(), std::min<size_t>(length, answer.size()), type);
        if (!entry)
            continue;
        // If the A query gave nothing, the AAAA entry becomes the whole result, with its own name
        // and aliases.
        if (!found) {
            found = std::move(entry);
            continue;
        }
        // IPv6 first; the name and aliases of the A answer stay.
        found->addresses.insert(found->addresses.begin(), entry->addresses.begin(),
                                entry->addresses.end());
    }
    return found;
}

} // namespace corvane
