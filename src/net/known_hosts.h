// The known-hosts file: per host and port, the SHA-256 fingerprint of the
// certificate a TLS server presented. A host listed there speaks TLS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr const char* kKnownHostsName = "KNOWN_HOSTS";

struct KnownHost {
    std::string host;
    uint16_t port = 0;
    std::string fingerprint; // "AB:CD:…", 32 bytes in hexadecimal
    bool operator==(const KnownHost&) const = default;
};

// The file's lines: entries, and every other line (comments, lines this
// reader does not take) kept as it was, so a rewrite loses nothing.
struct KnownHostsLine {
    std::optional<KnownHost> entry;
    std::string text; // the line itself when it is no entry
    bool operator==(const KnownHostsLine&) const = default;
};

class KnownHosts {
public:
    // Reads the file's text: one "host port fingerprint" per line (the host
    // percent-escaped where it holds blanks, controls, "%" or "#"), "#"
    // comments.
    static KnownHosts Parse(std::string_view text);
    // The text Parse reads back to the same lines.
    std::string Format() const;

    const KnownHost* Find(const std::string& host, uint16_t port) const;
    // Sets the fingerprint of host and port, adding a line when none is there.
    void Store(const std::string& host, uint16_t port, const std::string& fingerprint);

    const std::vector<KnownHostsLine>& Lines() const { return lines_; }

private:
    std::vector<KnownHostsLine> lines_;
};

// A fingerprint as this file writes it: 32 colon-separated upper-case hex
// pairs. Other texts are no fingerprint.
bool IsFingerprintText(std::string_view text);

// The file of the settings directory, read afresh on every call (another
// Corvane may have written it). Empty when missing; nothing when it exists
// but cannot be read whole.
std::optional<KnownHosts> LoadKnownHosts();
// Stores one fingerprint in the file (created 0600); false, with nothing
// changed, when the old file could not be read or the new one not written.
bool RememberHostCertificate(const std::string& host, uint16_t port,
                             const std::string& fingerprint);
// Whether host and port are known to speak TLS: this run made a TLS
// connection to them, or the file lists them.
bool IsKnownTlsHost(const std::string& host, uint16_t port);
// Notes for this run that host and port spoke TLS (even when the file
// could not be written).
void NoteTlsHost(const std::string& host, uint16_t port);

class CGopherItem;

// The lines the Info box adds for an item fetched over TLS: a lock mark and
// the stored certificate fingerprint of its server; "" for other items.
std::string SecurityInfoText(const CGopherItem& item);

} // namespace corvane
