// Names and creates the temporary files that documents are fetched into,
// and removes what earlier runs left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// Shared by every temporary name of the run; 16-bit, wraps around.
extern int16_t TempCounter;

// The directory temporary documents go to: the TmpDir setting, or the
// default temporary directory when that is blank.
std::string TempDirectory(const std::string& tmpDirSetting);

// Why `directory` must not hold temporary documents ("" when it may): it
// is not the user's own, or group or others may write to it without the
// sticky bit, so another user could put a file or link in the way.
std::string TempDirectoryProblem(const std::string& directory);

// Makes a new, empty file (mode 0600) in `directory` named after the
// selector's last letters and digits and `extension`, or, when
// `selectorExtension` is set, the selector's own extension of up to three
// characters: "report.ps", then "report0.ps", ... while a name is taken.
// Without an extension the name has no dot ("report", "report0").
// An empty directory means the default temporary directory; a missing one
// is created (0700); an unsafe one (TempDirectoryProblem) is refused. The
// file is noted for RemoveStaleTempFiles. The full path and the descriptor
// its exclusive create returned (open for writing; the caller closes it), so
// the file is written through it and never opened again by name; nothing
// when no file could be created.
struct TempFile {
    std::string path;
    int descriptor = -1;
};
std::optional<TempFile> CreateTempFile(const std::string& directory, const std::string& extension,
                                       const std::string& selector, bool selectorExtension = true);
// The same, the descriptor closed: the path alone.
std::optional<std::string> TempFileName(const std::string& directory, const std::string& extension,
                                        const std::string& selector, bool selectorExtension = true);

// Deletes the temporary files of earlier runs that are older than a day
// (only files this program made, regular files of the user); the number
// deleted.
int RemoveStaleTempFiles();

} // namespace corvane
