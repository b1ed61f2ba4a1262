// The window and --open link Qt, which takes longer to load than a headless
// run lasts. They live in a module of their own that the program loads only
// when one of them is asked for; this is what the module hands over.
#pragma once

#include <string>

namespace corvane {

struct WindowModuleEntries {
    int (*runWindowMode)(int& argc, char** argv, const std::string& fatalProblem);
    int (*runOpenMode)(int argc, char** argv);
};

// The name of the module's WindowModuleEntries.
inline constexpr const char* kWindowModuleSymbol = "corvane_window_module";

} // namespace corvane
