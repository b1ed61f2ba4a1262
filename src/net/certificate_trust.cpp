#include "net/certificate_trust.h"

#include "config/gopher_setup.h"
#include "net/known_hosts.h"
#include "platform/desktop.h"

namespace corvane {

namespace {

CertificatePolicy policy;

std::string Peer(const std::string& host, uint16_t port) {
    return host + " at port " + std::to_string(port);
}

void Remember(const std::string& host, uint16_t port, const std::string& fingerprint) {
    if (!RememberHostCertificate(host, port, fingerprint))
        ShowSorryNote("The certificate of " + Peer(host, port) + " could not be stored in\n" +
                      SettingsFilePath(kKnownHostsName));
}

bool Changed(const std::string& host, uint16_t port, const std::string& stored,
             const std::string& presented) {
    std::string text = "The certificate of " + Peer(host, port) +
                       " has changed.\n\nStored SHA-256 fingerprint:\n" + stored +
                       "\nPresented SHA-256 fingerprint:\n" + presented +
                       "\n\nNothing was sent to the server.";
    if (!policy.askOnChange) {
        ShowBox(text + " The stored certificate is kept.", kCertificateChangedCaption,
                BoxIcon::Exclamation);
        return false;
    }
    text += "\nReplace the stored certificate and go on?";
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
    if (fingerprint.empty()) {
        ShowSorry(Peer(host, port) + " presented no certificate\nNothing was sent");
        return false;
    }
    if (verified) {
        // Kept too: the host is now known to speak TLS.
        Remember(host, port, fingerprint);
        return true;
    }
    const std::optional<KnownHosts> known = LoadKnownHosts();
    if (!known) {
        ShowSorry("The known-hosts file\n" + SettingsFilePath(kKnownHostsName) +
                  "\ncannot be read, so the certificate of " + Peer(host, port) +
                  " cannot be checked\nNothing was sent");
        return false;
    }
    if (const KnownHost* entry = known->Find(host, port)) {
        if (entry->fingerprint == fingerprint)
            return true;
        return Changed(host, port, entry->fingerprint, fingerprint);
    }
    if (!policy.acceptFirst) {
        ShowBox(Peer(host, port) +
                    " presents a certificate not seen before.\n\nSHA-256 fingerprint:\n" +
                    fingerprint + "\n\nNothing was sent to the server." + policy.firstUseHint,
                kNewCertificateCaption, BoxIcon::Exclamation);
        return false;
    }
    Remember(host, port, fingerprint);
    return true;
}

} // namespace corvane
