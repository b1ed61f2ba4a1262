// The entry points of the window module (see window_module.h).
#include "ui/window_app/window_module.h"

#include "headless/console_desktop.h"
#include "headless/headless_session.h"
#include "ui/window_app/open_mode.h"
#include "ui/window_app/window_mode.h"

namespace {

// Matches the runOpenMode entry of the table. The limits go into static members of the module's
// own copy of the core, so they must be set before RunOpenMode() starts.
int RunOpenModeWithLimits(int argc, char** argv, int silenceLimitSeconds,
                          std::optional<uint64_t> maxDocumentSize, bool acceptNewCertificate) {
    corvane::ConsoleDesktop::silenceLimitSeconds = silenceLimitSeconds;
    corvane::HeadlessSession::maxDocumentSize = maxDocumentSize;
    corvane::HeadlessSession::acceptNewCertificate = acceptNewCertificate;
    return corvane::RunOpenMode(argc, argv);
}

} // namespace

// The module's only exported symbol (see window_module.map).
extern "C" {
// A const object has internal linkage by default; this extern declaration gives the table a symbol
// that can be looked up.
__attribute__((
    visibility("default"))) extern const corvane::WindowModuleEntries corvane_window_module;
// The order must follow the members of WindowModuleEntries.
const corvane::WindowModuleEntries corvane_window_module = {corvane::RunWindowMode,
                                                            RunOpenModeWithLimits};
}
