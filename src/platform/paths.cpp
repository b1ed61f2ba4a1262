#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace corvane {

namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : fallback;
}

std::string HomeDirectory() {
    return EnvOr("HOME", "");
}

std::string UnderHome(const char* xdgVariable, const char* homeSubdirectory) {
    std::string base = EnvOr(xdgVariable, "");
    if (base.empty()) {
        std::string home = HomeDirectory();
        if (home.empty())
            return "";
        base = JoinPath(home, homeSubdirectory);
    }
    return JoinPath(base, "corvane");
}

} // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

bool MakeDirectories(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string WindowsDirectory() {
    std::string dir = EnvOr("CORVANE_HOME", "");
    if (dir.empty())
        dir = UnderHome("XDG_CONFIG_HOME", ".config");
    if (dir.empty() || !MakeDirectories(dir))
        return "";
    return dir;
}

std::string DefaultTempDirectory() {
    return UnderHome("XDG_CACHE_HOME", ".cache");
}

} // namespace corvane
