// Whether to go on with a TLS server's certificate: one that chains to the
// system's CA store and names the host is taken; any other is trusted on
// first use and must stay the same afterwards.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

struct CertificatePolicy {
    // A certificate never seen for the host and port is stored and taken;
    // otherwise the connection is refused with a box ending in `firstUseHint`.
    bool acceptFirst = true;
    // A changed certificate: a Yes/No box offers to replace the stored one;
    // otherwise the box only says so and the connection is refused.
    bool askOnChange = true;
    std::string firstUseHint;
};

void SetCertificatePolicy(const CertificatePolicy& policy);
const CertificatePolicy& GetCertificatePolicy();

// True when the connection may go on. `verified`: the chain and the host
// name checked out; `fingerprint`: the certificate's SHA-256 fingerprint.
bool TrustServerCertificate(const std::string& host, uint16_t port, bool verified,
                            const std::string& fingerprint);

inline constexpr const char* kCertificateChangedCaption = "Certificate Changed";
inline constexpr const char* kNewCertificateCaption = "New Certificate";

} // namespace corvane
