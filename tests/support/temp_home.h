// A fresh settings directory for one test: CORVANE_HOME points at a new
// temporary directory, removed again with everything in it; XDG_DATA_HOME
// at its "data" folder.
#pragma once

#include "support/scoped_env.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// The names in a directory, sorted, without "." and "..".
std::vector<std::string> DirectoryEntries(const std::string& directory);
// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Whether anything stands at `path` (a link counts, even a dangling one).
bool FileExists(const std::string& path);

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `contents` to a file of the directory.
    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
    std::optional<ScopedEnv> settings_;
    std::optional<ScopedEnv> data_;
};

} // namespace corvane::test
