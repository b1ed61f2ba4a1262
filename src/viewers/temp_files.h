// Names and creates the temporary files that documents are fetched into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// Shared by every temporary name of the run; 16-bit, wraps around.
extern int16_t TempCounter;

// Makes a new, empty file (mode 0600) in `directory` named after the
// selector's last letters and digits and its extension of up to three
// characters, else `extension`: "report.ps", then "report0.ps", ... while a
// name is taken. An empty directory means the default temporary directory;
// a missing one is created (0700). The full path, or nothing when no file
// could be created.
std::optional<std::string> TempFileName(const std::string& directory, const std::string& extension,
                                        const std::string& selector);

// The same, keeping the descriptor its exclusive create returned (open for
// writing; the caller closes it), so the file is written through it and
// never opened again by name.
struct TempFile {
    std::string path;
    int descriptor = -1;
};
std::optional<TempFile> CreateTempFile(const std::string& directory, const std::string& extension,
                                       const std::string& selector);

} // namespace corvane
