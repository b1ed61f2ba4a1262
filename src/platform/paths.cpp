/*
 * Resolves the per-user directories from environment variables, with fallbacks below the home
 * directory; an empty string means that none was found. The settings, cache and data directories
 * share one route, from the variable through the home directory to a final "corvane" component.
 * WindowsDirectory also creates what it returns, while DownloadDirectory returns only a directory
 * that already exists. Nothing is cached, so each call reads the environment again.
 */
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : fallback;
}

// An XDG base directory from the environment: only an absolute path counts
// (a relative one is ignored, as the XDG base directory rules ask).
std::string XdgBase(const char* name, const std::string& fallback) {
    const std::string value = EnvOr(name, "");
    return value.empty() || value.front() != '/' ? fallback : value;
}

std::string UnderHome(const char* xdgVariable, const char* homeSubdirectory) {
    std::string base = XdgBase(xdgVariable, "");
    if (base.empty()) {
        std::string home = HomeDirectory();
        // Without this check JoinPath would return the bare subdirectory, a path relative to the
        // current directory.
        if (home.empty())
            return "";
        base = JoinPath(home, homeSubdirectory);
    }
    return JoinPath(base, "corvane");
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// XDG_DOWNLOAD_DIR of user-dirs.dirs: "$HOME/Downloads" or an absolute path.
std::string UserDirsDownload(const std::string& home) {
    const std::string config = XdgBase("XDG_CONFIG_HOME", JoinPath(home, ".config"));
    std::ifstream in(JoinPath(config, "user-dirs.dirs"));
    std::string line;
    const std::string key = "XDG_DOWNLOAD_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line and include its "=", so commented or indented lines do not
        // match.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // The size check keeps a lone quote from serving as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value.replace(0, 5, home);
        // The first matching line decides; an unusable value yields "" and DownloadDirectory moves
        // on to its next candidate.
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return "";
}

} // namespace

std::string HomeDirectory() {
    std::string home = EnvOr("HOME", "");
    if (!home.empty())
        return home;
    // Without HOME, the account's own entry.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return "";
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// Recurses towards the root until a parent exists, then creates on the way back: with only /a
// present, /a/b/c makes /a/b first.
bool MakeDirectories(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;
    // EEXIST covers another process creating the directory between the stat and this call.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string SettingsDirectoryCandidate() {
    // CORVANE_HOME names the directory itself, so no "corvane" is appended to it.
    std::string dir = EnvOr("CORVANE_HOME", "");
    if (dir.empty())
        dir = UnderHome("XDG_CONFIG_HOME", ".config");
    return dir;
}

std::string WindowsDirectory() {
    std::string dir = SettingsDirectoryCandidate();
    if (dir.empty() || !MakeDirectories(dir))
        return "";
    return dir;
}

std::string DefaultTempDirectory() {
    return UnderHome("XDG_CACHE_HOME", ".cache");
}

std::string DataDirectory() {
    return UnderHome("XDG_DATA_HOME", ".local/share");
}

std::string DownloadDirectory() {
    const std::string home = HomeDirectory();
    for (const std::string& candidate :
         {EnvOr("XDG_DOWNLOAD_DIR", ""), home.empty() ? std::string() : UserDirsDownload(home),
          home.empty() ? std::string() : JoinPath(home, "Downloads"), home})
        if (IsDirectory(candidate))
            return candidate;
    return "";
}

} // namespace corvane
