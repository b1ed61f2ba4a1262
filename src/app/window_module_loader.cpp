// The program's side of the window module (see window_module.h): the window
// and --open are forwarded to it, loaded when first asked for.
#include "headless/console_desktop.h"
#include "headless/headless_session.h"
#include "ui/window_app/open_mode.h"
#include "ui/window_app/window_mode.h"
#include "ui/window_app/window_module.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib> // realpath
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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

// The installed program loads the module installed with it, at the path
// fixed when it was built; any other (a build tree) the one beside it.
// Nothing else is ever looked at.
std::string ModulePath(const std::string& programDirectory) {
    char installed[PATH_MAX];
    if (realpath(CORVANE_INSTALLED_BINDIR, installed) &&
        programDirectory == std::string(installed) + "/")
        return CORVANE_INSTALLED_WINDOW_MODULE;
    return programDirectory + CORVANE_WINDOW_MODULE;
}

// Only the user and root may have made or changed it.
bool SafeOwnerAndMode(const struct stat& st) {
    return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

enum class ModuleOpen { Opened, Missing, Unsafe };

// Opens the module for loading: its directory first, then the file inside
// it without following a link, each checked on its descriptor, so that what
// is checked is what gets loaded.
ModuleOpen OpenModule(const std::string& path, int& fd, std::string& problem) {
    const std::string directory = path.substr(0, path.rfind('/') + 1);
    const std::string name = path.substr(directory.size());
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        problem = directory + ": " + std::strerror(errno);
        return ModuleOpen::Missing;
    }
    struct stat st {};
    if (fstat(dirFd, &st) != 0 || !SafeOwnerAndMode(st)) {
        close(dirFd);
        return ModuleOpen::Unsafe;
    }
    fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    close(dirFd);
    if (fd < 0) {
        problem = path + ": " + std::strerror(openError);
        return openError == ENOENT ? ModuleOpen::Missing : ModuleOpen::Unsafe;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !SafeOwnerAndMode(st)) {
        close(fd);
        fd = -1;
        return ModuleOpen::Unsafe;
    }
    return ModuleOpen::Opened;
}

const WindowModuleEntries* LoadWindowModule() {
    const std::string directory = ProgramDirectory();
    if (directory.empty()) {
        std::fputs("corvane: the window cannot be started: the program's own directory cannot "
                   "be found\n",
                   stderr);
        return nullptr;
    }
    const std::string path = ModulePath(directory);
    int fd = -1;
    std::string problem;
    switch (OpenModule(path, fd, problem)) {
    case ModuleOpen::Unsafe:
        std::fprintf(stderr, "corvane: the window module %s is not safe to load\n", path.c_str());
        return nullptr;
    case ModuleOpen::Missing:
        std::fprintf(stderr, "corvane: the window cannot be started: %s\n", problem.c_str());
        return nullptr;
    case ModuleOpen::Opened:
        break;
    }
    // Loaded through the checked descriptor, which stays open: its name under
    // /proc/PID also lets a debugger or symbolizer find the file.
    const std::string opened = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
    void* module = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* found = module ? dlsym(module, kWindowModuleSymbol) : nullptr;
    if (!found) {
        const char* error = dlerror();
        std::fprintf(stderr, "corvane: the window cannot be started: %s: %s\n", path.c_str(),
                     error ? error : "no entry table");
        return nullptr;
    }
    return static_cast<const WindowModuleEntries*>(found);
}

const WindowModuleEntries* WindowModule() {
    static const WindowModuleEntries* entries = LoadWindowModule();
    return entries;
}

} // namespace

int RunWindowMode(int& argc, char** argv, const std::string& fatalProblem,
                  const WindowInstance& instance) {
    const WindowModuleEntries* module = WindowModule();
    return module ? module->runWindowMode(argc, argv, fatalProblem, instance) : 1;
}

int RunOpenMode(int argc, char** argv) {
    const WindowModuleEntries* module = WindowModule();
    return module ? module->runOpenMode(argc, argv, ConsoleDesktop::silenceLimitSeconds,
                                        HeadlessSession::maxDocumentSize,
                                        HeadlessSession::acceptNewCertificate)
                  : 1;
}

} // namespace corvane
