/*
 * Decides whether a TLS connection may go on and tells the user when it may not.
 * TrustServerCertificate turns away a missing fingerprint, takes a verified certificate, and
 * otherwise compares the fingerprint with the known-hosts entry for the host and port. The shared
 * policy, set through SetCertificatePolicy, settles the two cases left: no entry, and an entry
 * that differs. Every path that returns false has shown a message first, so a caller need not
 * explain the refusal itself.
 */
#include "net/certificate_trust.h"

#include "config/gopher_setup.h"
#include "net/known_hosts.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"

namespace corvane {

namespace {

CertificatePolicy policy;

std::string Peer(const std::string& host, uint16_t port) {
    return CatalogueFormat("%1 at port %2", {host, std::to_string(port)});
}

// A failed store is only reported: the callers return true all the same, so the connection goes on
// without the certificate being kept.
void Remember(const std::string& host, uint16_t port, const std::string& fingerprint) {
    if (!RememberHostCertificate(host, port, fingerprint))
        ShowSorryNote(CatalogueFormat("The certificate of %1 could not be stored in\n%2",
                                      {Peer(host, port), SettingsFilePath(kKnownHostsName)}));
}

bool Changed(const std::string& host, uint16_t port, const std::string& stored,
             const std::string& presented) {
    const std::string peer = Peer(host, port);
    if (!policy.askOnChange) {
        ShowBox(CatalogueFormat("The certificate of %1 has changed.\n\nStored SHA-256 "
                                "fingerprint:\n%2\nPresented SHA-256 fingerprint:\n%3\n\n"
                                "Nothing was sent to the server. The stored certificate is kept.",
                                {peer, stored, presented}),
                kCertificateChangedCaption, BoxIcon::Exclamation);
        return false;
    }
    const std::string text = CatalogueFormat(
        "The certificate of %1 has changed.\n\nStored SHA-256 fingerprint:\n%2\nPresented "
        "SHA-256 fingerprint:\n%3\n\nNothing was sent to the server.\nReplace the stored "
        "certificate and go on?",
        {peer, stored, presented});
    // Any answer but Yes refuses and leaves the stored fingerprint alone.
    if (ShowBox(text, kCertificateChangedCaption, BoxIcon::Exclamation, BoxButtons::YesNo) !=
        BoxAnswer::Yes)
        return false;
    Remember(host, port, presented);
    return true;
}

} // namespace

void SetCertificatePolicy(const CertificatePolicy& newPolicy) {
    policy = newPolicy;
}

const CertificatePolicy& GetCertificatePolicy() {
    return policy;
}

bool TrustServerCertificate(const std::string& host, uint16_t port, bool verified,
                            const std::string& fingerprint) {
    // Tested before `verified`, so an empty fingerprint can neither be stored nor match an entry.
    if (fingerprint.empty()) {
        ShowSorry(
            CatalogueFormat("%1 presented no certificate\nNothing was sent", {Peer(host, port)}));
        return false;
    }
    if (verified) {
        // Kept too: the host is now known to speak TLS.
        Remember(host, port, fingerprint);
        return true;
    }
    // An unreadable file refuses the connection, because treating it as a file without entries
    // would make a changed certificate look like a first one.
    const std::optional<KnownHosts> known = LoadKnownHosts();
    if (!known) {
        ShowSorry(CatalogueFormat("The known-hosts file\n%1\ncannot be read, so the certificate "
                                  "of %2 cannot be checked\nNothing was sent",
                                  {SettingsFilePath(kKnownHostsName), Peer(host, port)}));
        return false;
    }
    if (const KnownHost* entry = known->Find(host, port)) {
        // Plain string equality: both fingerprints have to be written in the same form, letter
        // case included.
        if (entry->fingerprint == fingerprint)
            return true;
        return Changed(host, port, entry->fingerprint, fingerprint);
    }
    if (!policy.acceptFirst) {
        ShowBox(CatalogueFormat("%1 presents a certificate not seen before.\n\nSHA-256 "
                                "fingerprint:\n%2\n\nNothing was sent to the server.",
                                {Peer(host, port), fingerprint}) +
                    policy.firstUseHint,
                kNewCertificateCaption, BoxIcon::Exclamation);
        return false;
    }
    Remember(host, port, fingerprint);
    return true;
}

} // namespace corvane
