// The entry points of the window module (see window_module.h).
#include "app/window_module.h"

#include "app/open_mode.h"
#include "app/window_mode.h"

extern "C" {
__attribute__((
    visibility("default"))) extern const corvane::WindowModuleEntries corvane_window_module;
const corvane::WindowModuleEntries corvane_window_module = {corvane::RunWindowMode,
                                                            corvane::RunOpenMode};
}
