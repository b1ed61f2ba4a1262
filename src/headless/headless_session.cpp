#include "headless/headless_session.h"

#include <cstdio>

namespace corvane {

int UsageError(const std::string& message, const char* usage) {
    std::fprintf(stderr, "corvane: %s\nUsage: %s\n", message.c_str(), usage);
    return 2;
}

int HeadlessSession::Start(const std::string& urlText, const char* usage) {
    if (maxDocumentSize)
        settings.MaxDocumentSize = *maxDocumentSize;
    std::string error;
    if (!ParseGopherUrl(urlText, url, error))
        return UsageError(error + ": " + urlText, usage);
    item = ItemFromUrl(url, urlText);
    return item ? 0 : 1;
}

} // namespace corvane
