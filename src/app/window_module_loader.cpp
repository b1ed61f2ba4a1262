// The program's side of the window module (see window_module.h): the window
// and --open are forwarded to it, loaded when first asked for.
#include "headless/console_desktop.h"
#include "headless/headless_session.h"
#include "ui/window_app/open_mode.h"
#include "ui/window_app/window_mode.h"
#include "ui/window_app/window_module.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace corvane {

namespace {

// Where the program itself lies, with its final slash.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path)
        return {};
    const std::string text(path, static_cast<size_t>(n));
    return text.substr(0, text.rfind('/') + 1);
}

// The installed module, else one beside the program (a build tree).
const WindowModuleEntries* WindowModule() {
    static const WindowModuleEntries* entries = [] {
        const std::string directory = ProgramDirectory();
        // The installed module's problem is the one to tell.
        std::string problem;
        for (const char* place : {CORVANE_INSTALLED_WINDOW_MODULE, CORVANE_WINDOW_MODULE}) {
            if (directory.empty())
                break;
            void* module = dlopen((directory + place).c_str(), RTLD_NOW | RTLD_LOCAL);
            void* found = module ? dlsym(module, kWindowModuleSymbol) : nullptr;
            if (found)
                return static_cast<const WindowModuleEntries*>(found);
            const char* error = dlerror();
            if (problem.empty() && error)
                problem = error;
        }
        if (directory.empty())
            problem = "the program's own directory cannot be found";
        std::fprintf(stderr, "corvane: the window cannot be started: %s\n", problem.c_str());
        return static_cast<const WindowModuleEntries*>(nullptr);
    }();
    return entries;
}

} // namespace

int RunWindowMode(int& argc, char** argv, const std::string& fatalProblem) {
    const WindowModuleEntries* module = WindowModule();
    return module ? module->runWindowMode(argc, argv, fatalProblem) : 1;
}

int RunOpenMode(int argc, char** argv) {
    const WindowModuleEntries* module = WindowModule();
    return module ? module->runOpenMode(argc, argv, ConsoleDesktop::silenceLimitSeconds,
                                        HeadlessSession::maxDocumentSize)
                  : 1;
}

} // namespace corvane
