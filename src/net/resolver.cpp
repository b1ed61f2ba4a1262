#include "net/resolver.h"

#include "config/gopher_setup.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <resolv.h>
#include <strings.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr size_t kDomainLimit = 256;
constexpr size_t kLineSize = 512; // lines of up to 511 characters
constexpr int kMaxServers = 3;
constexpr size_t kAnswerSize = 1024;

std::string configurationPath;
uint16_t nameServerPort = 0;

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

// Reads one line of at most 511 characters; the rest of a longer line is
// skipped.
bool ReadConfigLine(std::FILE* file, std::string& line) {
    char buffer[kLineSize];
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] != '\n') {
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    line = WithoutLineEnd(buffer);
    return true;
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
    in_addr servers[kMaxServers] = {};
    int serverCount = 0;

    const char* localDomain = std::getenv("LOCALDOMAIN");
    if (localDomain)
        defaultDomain = std::string(localDomain).substr(0, kDomainLimit - 1);

    if (std::FILE* file = std::fopen(ResolverPath().c_str(), "r")) {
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
                in_addr address{};
                if (serverCount < kMaxServers && !words.empty() &&
                    inet_aton(words.front().c_str(), &address))
                    servers[serverCount++] = address;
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
    r.nscount = serverCount;
    for (int i = 0; i < MAXNS; ++i) {
        std::memset(&r.nsaddr_list[i], 0, sizeof r.nsaddr_list[i]);
        if (i < serverCount) {
            r.nsaddr_list[i].sin_family = AF_INET;
            r.nsaddr_list[i].sin_port = htons(nameServerPort ? nameServerPort : NAMESERVER_PORT);
            r.nsaddr_list[i].sin_addr = servers[i];
        }
    }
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

std::optional<HostEntry> ParseAnswer(const unsigned char* answer, int length) {
    ns_msg message;
    if (ns_initparse(answer, length, &message) < 0)
        return std::nullopt;
    HostEntry entry;
    int count = ns_msg_count(message, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr record;
        if (ns_parserr(&message, ns_s_an, i, &record) < 0)
            break;
        if (ns_rr_class(record) != ns_c_in)
            continue;
        if (ns_rr_type(record) == ns_t_a && ns_rr_rdlen(record) == 4) {
            uint32_t address;
            std::memcpy(&address, ns_rr_rdata(record), 4);
            if (entry.addresses.empty())
                entry.name = ns_rr_name(record);
            entry.addresses.push_back(address);
        } else if (ns_rr_type(record) == ns_t_cname) {
            entry.aliases.push_back(ns_rr_name(record));
        }
    }
    if (entry.addresses.empty())
        return std::nullopt;
    return entry;
}

} // namespace

void SetResolverPath(const std::string& path) {
    if (!path.empty())
        configurationPath = path;
}

const std::string& ResolverPath() {
    if (configurationPath.empty())
        configurationPath = SettingsFilePath("RESOLV.CF");
    return configurationPath;
}

void ReloadResolverConfig() {
    BuildState();
}

void SetNameServerPortForTesting(uint16_t port) {
    nameServerPort = port;
}

std::string HostsFilePath() {
    const char* path = std::getenv("CORVANE_HOSTS_FILE");
    return (path && *path) ? std::string(path) : std::string("/etc/hosts");
}

std::optional<HostEntry> SearchHostsFile(const std::string& name) {
    std::FILE* file = std::fopen(HostsFilePath().c_str(), "r");
    if (!file)
        return std::nullopt;
    std::optional<HostEntry> result;
    std::string line;
    while (!result && ReadConfigLine(file, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::vector<std::string> words = Words(line);
        in_addr address{};
        if (words.size() < 2 || !inet_aton(words[0].c_str(), &address))
            continue;
        for (size_t i = 1; i < words.size(); ++i) {
            if (strcasecmp(words[i].c_str(), name.c_str()) == 0) {
                HostEntry entry;
                entry.name = words[1];
                entry.aliases.assign(words.begin() + 2, words.end());
                entry.addresses.push_back(address.s_addr);
                result = std::move(entry);
                break;
            }
        }
    }
    std::fclose(file);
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
        entry.addresses.push_back(address.s_addr);
        return entry;
    }
    ResolverState& s = State();
    if (!s.built)
        BuildState();
    if (s.res.nscount == 0)
        return SearchHostsFile(name);

    unsigned char answer[kAnswerSize];
    errno = 0;
    int length = res_nsearch(&s.res, name.c_str(), ns_c_in, ns_t_a, answer, sizeof answer);
    if (length < 0) {
        // glibc reports ECONNREFUSED when no server could be reached at all.
        if (errno == ECONNREFUSED)
            return SearchHostsFile(name);
        return std::nullopt;
    }
    if (length > static_cast<int>(sizeof answer))
        length = sizeof answer;
    return ParseAnswer(answer, length);
}

} // namespace corvane
