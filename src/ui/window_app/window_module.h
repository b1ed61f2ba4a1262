// The window and --open link Qt, which takes longer to load than a headless
// run lasts. They live in a module of their own that the program loads only
// when one of them is asked for. The module carries its own copy of the
// core and exports nothing but this table, so it binds to nothing in the
// program; what the program's command line settled reaches it as arguments.
#pragma once

#include "ui/window_app/window_mode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

struct WindowModuleEntries {
    int (*runWindowMode)(int& argc, char** argv, const std::string& fatalProblem,
                         const WindowInstance& instance);
    // `silenceLimitSeconds`: the --timeout of the command line, or its
    // default; `maxDocumentSize`: its --max-size, when given;
    // `acceptNewCertificate`: its --accept-new-certificate.
    int (*runOpenMode)(int argc, char** argv, int silenceLimitSeconds,
                       std::optional<uint64_t> maxDocumentSize, bool acceptNewCertificate);
};

// The name of the module's WindowModuleEntries.
inline constexpr const char* kWindowModuleSymbol = "corvane_window_module";

} // namespace corvane
