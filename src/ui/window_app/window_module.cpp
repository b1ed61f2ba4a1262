// The entry points of the window module (see window_module.h).
#include "ui/window_app/window_module.h"

#include "headless/console_desktop.h"
#include "ui/window_app/open_mode.h"
#include "ui/window_app/window_mode.h"

namespace {

int RunOpenModeWithSilenceLimit(int argc, char** argv, int silenceLimitSeconds) {
    corvane::ConsoleDesktop::silenceLimitSeconds = silenceLimitSeconds;
    return corvane::RunOpenMode(argc, argv);
}

} // namespace

// The module's only exported symbol (see window_module.map).
extern "C" {
__attribute__((
    visibility("default"))) extern const corvane::WindowModuleEntries corvane_window_module;
const corvane::WindowModuleEntries corvane_window_module = {corvane::RunWindowMode,
                                                            RunOpenModeWithSilenceLimit};
}
