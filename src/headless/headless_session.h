// What every headless mode sets up before it works on its URL: the console
// desktop, the settings and the item the URL names.
#pragma once

#include "config/gopher_setup.h"
#include "headless/console_desktop.h"
#include "items/gopher_item.h"
#include "items/gopher_url.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

// Prints "corvane: MESSAGE" and the mode's usage line; the exit status 2.
int UsageError(const std::string& message, const char* usage);

struct HeadlessSession {
    // The --max-size of the command line: it takes the place of
    // MaxDocumentSize in the settings of every session.
    static inline std::optional<uint64_t> maxDocumentSize;
    // --accept-new-certificate: a TLS server's first certificate is stored
    // and trusted. Without it such a connection is refused; a changed
    // certificate always is.
    static inline bool acceptNewCertificate = false;

    ConsoleDesktop desktop;
    CGopherSetup settings;
    GopherUrl url;
    std::unique_ptr<CGopherItem> item;

    // Parses `urlText` and makes its item: 0 when ready, otherwise the exit
    // status (2 for a URL that does not parse, 1 when no item could be made).
    int Start(const std::string& urlText, const char* usage);
};

} // namespace corvane
