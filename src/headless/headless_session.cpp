/*
 * Prepares a headless run in a fixed order: the size limit and certificate policy are set before
 * the URL is parsed and its item made, so a bad URL returns with both already changed.
 */
#include "headless/headless_session.h"

#include "net/certificate_trust.h"

#include <cstdio>

namespace corvane {

int UsageError(const std::string& message, const char* usage) {
    std::fprintf(stderr, "corvane: %s\nUsage: %s\n", message.c_str(), usage);
    return 2;
}

int HeadlessSession::Start(const std::string& urlText, const char* usage) {
    // Without --max-size the settings keep their own limit.
    if (maxDocumentSize)
        settings.MaxDocumentSize = *maxDocumentSize;
    CertificatePolicy policy;
    policy.acceptFirst = acceptNewCertificate;
    policy.askOnChange = false;
    policy.firstUseHint = "\nRun again with --accept-new-certificate to trust it.";
    SetCertificatePolicy(policy);
    std::string error;
    if (!ParseGopherUrl(urlText, url, error))
        return UsageError(error + ": " + urlText, usage);
    item = ItemFromUrl(url, urlText);
    return item ? 0 : 1;
}

} // namespace corvane
