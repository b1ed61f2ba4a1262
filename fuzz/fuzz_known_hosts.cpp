// The known-hosts file: every line is an entry exactly when a plain model
// of the format says so, and writing it back reads back the same.
#include "fuzz_support.h"

#include "net/known_hosts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// Either letter case will do in a host's escapes; the fingerprint is stricter and has its own test
// below.
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The model: three fields split at single spaces; a host whose every "%"
// starts two hex digits and that decodes to something; a port 1..65535
// without a leading zero; 32 upper-case hex pairs joined by colons.
std::optional<KnownHost> ModelEntry(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // The loop runs one step past the last character so that the final field is stored too. Only
    // the first two spaces split: any later one stays in the third field, where the fingerprint
    // test refuses it. Two spaces in a row give an empty port, which is refused as well.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || (line[i] == ' ' && fields.size() < 2)) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The count is tested first because fields[0] and the later fields are read on the strength of
    // it.
    if (fields.size() != 3 || fields[0].empty() || line.empty() || line[0] == '#')
        return std::nullopt;
    std::string host;
    for (size_t i = 0; i < fields[0].size(); ++i) {
        if (fields[0][i] != '%') {
            host += fields[0][i];
            continue;
        }
        // Both digits must lie within the field: "%41" decodes to "A", while "%4" at the end makes
        // the whole line no entry.
        if (i + 2 >= fields[0].size() || !IsHex(fields[0][i + 1]) || !IsHex(fields[0][i + 2]))
            return std::nullopt;
        // Both characters are known to be hex digits here, so stoi cannot throw and the value fits
        // one byte.
        host += static_cast<char>(std::stoi(std::string(fields[0].substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    const std::string_view port = fields[1];
    // Five digits at most keep the sum below 100000, so it cannot overflow. Refusing a leading
    // zero also rules out port 0.
    if (port.empty() || port.size() > 5 || port[0] == '0')
        return std::nullopt;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    const std::string_view print = fields[2];
    // 32 pairs of digits and the 31 colons between them make 95 characters.
    if (print.size() != 95)
        return std::nullopt;
    for (size_t i = 0; i < print.size(); ++i) {
        const char c = print[i];
        // Colons stand at indexes 2, 5 and so on up to 92; the other positions take digits or
        // capital letters only.
        const bool ok = i % 3 == 2 ? c == ':' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        if (!ok)
            return std::nullopt;
    }
    return KnownHost{host, static_cast<uint16_t>(value), std::string(print)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KnownHosts known = KnownHosts::Parse(text);

    // This walks the file's lines beside the reader's, so both must agree on where a line ends. It
    // is a view into `text`, which therefore stays unchanged.
    std::string_view rest = text;
    size_t index = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view raw = rest.substr(0, end);
        // A last line needs no line feed, and a final line feed opens no further line: "a\n" is
        // one line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        std::string_view line = raw;
        // One carriage return is dropped for the model alone. A line that is no entry must keep
        // it, which is why `raw` is compared below.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Check(index < known.Lines().size(), "a line of the file was lost");
        const KnownHostsLine& read = known.Lines()[index++];
        // Comparing the optionals covers both questions at once: whether the line is an entry, and
        // whether its host, port and fingerprint match.
        Check(read.entry == ModelEntry(line), "an entry differs from the model");
        if (!read.entry)
            Check(read.text == raw, "a kept line changed");
    }
    Check(index == known.Lines().size(), "the reader made up lines");

    const std::string written = known.Format();
    const KnownHosts again = KnownHosts::Parse(written);
    Check(again.Lines() == known.Lines(), "writing and reading back changed the lines");
    // Equal lines alone would not show that the written form is stable, so the text is compared as
    // well.
    Check(again.Format() == written, "a second write differs");

    // Any host, however odd, is stored and found again after a round trip.
    const std::string host = text.substr(0, std::min<size_t>(text.size(), 40));
    // An empty host can be no entry. Otherwise the raw bytes may include spaces, line feeds or
    // "%", which must not split the stored line or decode to something else.
    if (!host.empty()) {
        const std::string print(95, '0');
        std::string fingerprint = print;
        // Colons at every third place turn the 95 zeros into a well-formed fingerprint, "00:00:"
        // and so on.
        for (size_t i = 2; i < fingerprint.size(); i += 3)
            fingerprint[i] = ':';
        // This changes `known`, so it has to follow the comparisons with the file's own lines.
        known.Store(host, 70, fingerprint);
        const KnownHosts stored = KnownHosts::Parse(known.Format());
        const KnownHost* found = stored.Find(host, 70);
        Check(found && found->fingerprint == fingerprint, "a stored host was not found again");
    }
    Consume(written);
    return 0;
}
