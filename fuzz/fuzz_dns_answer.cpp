// DNS answers as the resolver reads them: byte 0 chooses the record type
// asked for (even: A, odd: AAAA), the rest is the message a name server
// sent.
#include "fuzz_support.h"

#include "net/resolver.h"

#include <arpa/nameser.h>
#include <sys/socket.h>

using namespace corvane;
using namespace corvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int type = (data[0] & 1) ? ns_t_aaaa : ns_t_a;
    const int family = type == ns_t_aaaa ? AF_INET6 : AF_INET;
    const std::optional<HostEntry> entry = ReadDnsAnswer(data + 1, size - 1, type);
    if (!entry)
        return 0;
    Check(!entry->addresses.empty(), "an entry without addresses");
    for (const HostAddress& address : entry->addresses) {
        Check(address.family == family, "an address of the other family");
        Consume(AddressText(address));
    }
    Check(entry->aliases.size() <= size, "more aliases than the answer could hold");
    Consume(entry->name);
    return 0;
}
