/*
 * Gives a test its own settings directory: the constructor creates it and points two environment
 * variables into it, and the destructor undoes both.
 */
#include "support/temp_home.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace corvane::test {

std::vector<std::string> DirectoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable directory gives an empty list. Iteration order is unspecified, hence
    // the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

TempHome::TempHome() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/corvane-home-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    settings_.emplace("CORVANE_HOME", path_.c_str());
    // The lasting history stays in here too.
    data_.emplace("XDG_DATA_HOME", (path_ + "/data").c_str());
}

TempHome::~TempHome() {
    // The ScopedEnv objects go in the reverse order of their making, before the directory they
    // name is deleted.
    data_.reset();
    settings_.reset();
    std::error_code ignored;
    // The error code overload keeps a failed deletion from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

void TempHome::Write(const std::string& name, const std::string& contents) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string TempHome::Read(const std::string& name) const {
    return ReadFile(File(name));
}

} // namespace corvane::test
