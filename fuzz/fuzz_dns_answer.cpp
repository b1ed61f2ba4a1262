// DNS answers as the resolver reads them. Odd byte 0: the rest is a message
// a name server sent, asked for A (byte 0 & 2 clear) or AAAA. Even byte 0:
// the rest describes records, which are encoded as a real answer to the
// question "gopher.example" and read back; the addresses must be exactly
// those a model of the owner-name rule finds: records of the asked type
// whose owner is the question or a name its CNAME chain reaches, in order,
// each once.
#include "fuzz_support.h"

#include "net/resolver.h"

#include <arpa/nameser.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// The names records may carry; the first is the question's.
constexpr const char* kNames[] = {"gopher.example", "www.example", "cdn.example.net", "other"};

struct Record {
    int owner;  // into kNames
    bool upper; // the owner spelled in capitals
    int type;   // ns_t_a, ns_t_aaaa, ns_t_cname or ns_t_txt
    int klass;  // ns_c_in or ns_c_chaos
    int target; // a CNAME's target, into kNames
    std::string address;
    bool compressed; // the owner as a pointer to the question when it is that name
};

std::string Spelled(int name, bool upper) {
    std::string s = kNames[name];
    if (upper)
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void PutName(std::string& m, const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos)
            dot = name.size();
        m += static_cast<char>(dot - start);
        m += name.substr(start, dot - start);
        start = dot + 1;
    }
    m += '\0';
}

void Put16(std::string& m, int v) {
    m += static_cast<char>(v >> 8);
    m += static_cast<char>(v & 0xFF);
}

std::string Encode(const std::vector<Record>& records, int asked) {
    std::string m;
    Put16(m, 0x1234);
    Put16(m, 0x8180);
    Put16(m, 1);
    Put16(m, static_cast<int>(records.size()));
    Put16(m, 0);
    Put16(m, 0);
    PutName(m, kNames[0]); // at offset 12
    Put16(m, asked);
    Put16(m, ns_c_in);
    for (const Record& r : records) {
        if (r.compressed && r.owner == 0)
            Put16(m, 0xC000 | 12);
        else
            PutName(m, Spelled(r.owner, r.upper));
        Put16(m, r.type);
        Put16(m, r.klass);
        Put16(m, 0);
        Put16(m, 60);
        std::string data;
        if (r.type == ns_t_cname)
            PutName(data, kNames[r.target]);
        else
            data = r.address;
        Put16(m, static_cast<int>(data.size()));
        m += data;
    }
    return m;
}

bool Same(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

struct Expected {
    std::vector<std::string> chain;
    HostAddresses addresses;
};

// From the question, the first CNAME of the last name that leads to a new
// name, again and again; then every address record of an owner on that
// chain.
Expected Model(const std::vector<Record>& records, int asked) {
    Expected e;
    e.chain.push_back(kNames[0]);
    const auto onChain = [&](const std::string& name) {
        for (const std::string& link : e.chain)
            if (Same(link, name))
                return true;
        return false;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const Record& r : records) {
            if (r.type == ns_t_cname && r.klass == ns_c_in &&
                Same(kNames[r.owner], e.chain.back()) && !onChain(kNames[r.target])) {
                e.chain.push_back(kNames[r.target]);
                grew = true;
                break;
            }
        }
    }
    const size_t length = asked == ns_t_aaaa ? 16 : 4;
    for (const Record& r : records) {
        if (r.type != asked || r.klass != ns_c_in || r.address.size() != length ||
            !onChain(kNames[r.owner]))
            continue;
        HostAddress a;
        a.family = asked == ns_t_aaaa ? AF_INET6 : AF_INET;
        std::copy(r.address.begin(), r.address.end(), a.bytes.begin());
        if (std::find(e.addresses.begin(), e.addresses.end(), a) == e.addresses.end())
            e.addresses.push_back(a);
    }
    return e;
}

void CheckRawAnswer(const uint8_t* data, size_t size, int type) {
    const int family = type == ns_t_aaaa ? AF_INET6 : AF_INET;
    const std::optional<HostEntry> entry = ReadDnsAnswer(data, size, type);
    if (!entry)
        return;
    Check(!entry->addresses.empty(), "an entry without addresses");
    for (const HostAddress& address : entry->addresses) {
        Check(address.family == family, "an address of the other family");
        Consume(AddressText(address));
    }
    Check(entry->aliases.size() <= size, "more aliases than the answer could hold");
    Consume(entry->name);
}

} // namespace

// Structured: byte 1 bit 0 asks AAAA; then five bytes per record: owner,
// type and class, CNAME target, and the address bytes' seed and length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    if (data[0] & 1) {
        CheckRawAnswer(data + 1, size - 1, (data[0] & 2) ? ns_t_aaaa : ns_t_a);
        return 0;
    }
    const int asked = (data[1] & 1) ? ns_t_aaaa : ns_t_a;
    constexpr int kTypes[] = {ns_t_a, ns_t_aaaa, ns_t_cname, ns_t_txt};
    std::vector<Record> records;
    for (size_t at = 2; at + 5 <= size && records.size() < 64; at += 5) {
        Record r;
        r.owner = data[at] & 3;
        r.upper = data[at] & 4;
        r.compressed = data[at] & 8;
        r.type = kTypes[data[at + 1] & 3];
        r.klass = (data[at + 1] & 4) ? ns_c_chaos : ns_c_in;
        r.target = data[at + 2] & 3;
        // Mostly the right length for the type, sometimes one too short.
        const size_t full = r.type == ns_t_aaaa ? 16 : 4;
        const size_t length = (data[at + 4] & 7) == 0 ? full - 1 : full;
        for (size_t i = 0; i < length; ++i)
            r.address += static_cast<char>(data[at + 3] + i * (data[at + 4] >> 3));
        records.push_back(std::move(r));
    }
    const std::string message = Encode(records, asked);
    const std::optional<HostEntry> entry = ReadDnsAnswer(
        reinterpret_cast<const unsigned char*>(message.data()), message.size(), asked);
    const Expected expected = Model(records, asked);
    if (expected.addresses.empty()) {
        Check(!entry, "an entry where the model finds no address");
        return 0;
    }
    Check(entry.has_value(), "no entry where the model finds addresses");
    Check(entry->addresses == expected.addresses, "addresses differ from the owner-name rule");
    Check(Same(entry->name, expected.chain.back()), "the name is not the chain's end");
    Check(entry->aliases.size() + 1 == expected.chain.size(), "aliases are not the chain");
    for (size_t i = 0; i < entry->aliases.size(); ++i)
        Check(Same(entry->aliases[i], expected.chain[i]), "an alias off the chain");
    return 0;
}
