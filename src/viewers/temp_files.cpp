#include "viewers/temp_files.h"

#include "platform/file_replace.h"
#include "platform/paths.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

int16_t TempCounter = 0;

namespace {

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The list of temporary files made, in the settings directory.
constexpr const char* kLedgerName = "TMPFILES.LST";
constexpr time_t kStaleSeconds = 24 * 60 * 60;

std::string LedgerPath() {
    const std::string dir = WindowsDirectory();
    return dir.empty() ? std::string() : JoinPath(dir, kLedgerName);
}

void NoteTempFile(const std::string& path) {
    const std::string ledger = LedgerPath();
    // One path a line: a directory with a line break in its name is not noted.
    if (ledger.empty() || path.find('\n') != std::string::npos)
        return;
    const int fd =
        open(ledger.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string line = path + "\n";
    // One write: lines of several instances never mix.
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

// Up to three letters and digits after the selector's last dot.
std::string SelectorExtension(const std::string& selector, const std::string& fallback) {
    if (selector.empty())
        return fallback;
    const size_t last = selector.size() - 1;
    size_t i = last;
    for (int steps = 0; steps < 3 && i > 0 && IsAlnum(selector[i]); ++steps)
        --i;
    if (selector[i] == '.' && i != last)
        return selector.substr(i + 1);
    return fallback;
}

// The last (at most eight) letters and digits before the selector's
// extension, or before its end when it has none.
std::string BaseName(const std::string& selector) {
    if (selector.empty())
        return "gopher";
    size_t i = selector.size() - 1;
    while (i > 0 && IsAlnum(selector[i]))
        --i;
    size_t end = (selector[i] == '.' && i != 0) ? i - 1 : selector.size() - 1;
    if (!IsAlnum(selector[end]))
        return "gopher";
    size_t start = end;
    for (int steps = 0; steps < 7 && start > 0 && IsAlnum(selector[start - 1]); ++steps)
        --start;
    return selector.substr(start, end - start + 1);
}

constexpr int kNameTaken = -1;
constexpr int kCreateFailed = -2;

// Creates `path` if no file of that name exists: its descriptor, or
// kNameTaken, or kCreateFailed.
int CreateExclusively(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    return errno == EEXIST ? kNameTaken : kCreateFailed;
}

} // namespace

std::string TempDirectory(const std::string& tmpDirSetting) {
    if (tmpDirSetting.find_first_not_of(" \t") == std::string::npos)
        return DefaultTempDirectory();
    return tmpDirSetting;
}

std::string TempDirectoryProblem(const std::string& directory) {
    struct stat st {};
    if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "";
    if (st.st_uid != getuid())
        return "The temporary directory\n" + directory +
               "\nis not your own; documents are not fetched into it.\n"
               "Set TmpDir to a directory of yours";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return "The temporary directory\n" + directory +
               "\ncan be written by other users; documents are not fetched into it.\n"
               "Set TmpDir to a directory only you can write";
    return "";
}

std::optional<std::string> TempFileName(const std::string& directory, const std::string& extension,
                                        const std::string& selector, bool selectorExtension) {
    std::optional<TempFile> made =
        CreateTempFile(directory, extension, selector, selectorExtension);
    if (!made)
        return std::nullopt;
    close(made->descriptor);
    return made->path;
}

std::optional<TempFile> CreateTempFile(const std::string& directory, const std::string& extension,
                                       const std::string& selector, bool selectorExtension) {
    const std::string dir = TempDirectory(directory);
    if (dir.empty() || !MakeDirectories(dir) || !TempDirectoryProblem(dir).empty())
        return std::nullopt;

    const std::string ext = selectorExtension ? SelectorExtension(selector, extension.substr(0, 3))
                                              : extension.substr(0, 3);
    std::string base = BaseName(selector);
    const std::string prefix = dir.back() == '/' ? dir : dir + "/";

    // No extension gives a name without a dot.
    const std::string suffix = ext.empty() ? std::string() : "." + ext;
    std::string candidate = prefix + base.substr(0, 8) + suffix;
    // Each counter value names one candidate; after a full turn every name is taken.
    for (unsigned tries = 0; tries <= 0x10000u; ++tries) {
        const int made = CreateExclusively(candidate);
        if (made >= 0) {
            NoteTempFile(candidate);
            return TempFile{candidate, made};
        }
        if (made == kCreateFailed)
            return std::nullopt;
        if (TempCounter >= 10)
            base = base.substr(0, 6);
        if (TempCounter >= 100)
            base = "gop";
        candidate = prefix;
        candidate.append(base, 0, 7);
        candidate += std::to_string(TempCounter);
        candidate += suffix;
        TempCounter = static_cast<int16_t>(static_cast<uint16_t>(TempCounter) + 1u);
    }
    return std::nullopt;
}

int RemoveStaleTempFiles() {
    const std::string ledger = LedgerPath();
    if (ledger.empty())
        return 0;
    // A pipe or device at the list's path is not read (and never waited on).
    std::string listed;
    if (ReadWholeFile(ledger, listed) != FileRead::Read)
        return 0;
    const time_t now = std::time(nullptr);
    std::string kept;
    int removed = 0;
    std::istringstream lines(listed);
    std::string path;
    while (std::getline(lines, path)) {
        struct stat st {};
        if (path.empty() || lstat(path.c_str(), &st) != 0)
            continue; // gone already
        const bool ours = S_ISREG(st.st_mode) && st.st_uid == getuid();
        if (ours && now - st.st_mtime > kStaleSeconds) {
            if (unlink(path.c_str()) == 0)
                ++removed;
            continue;
        }
        if (ours)
            kept += path + "\n";
    }
    // A list that stays as it was is not written again: every start sweeps.
    if (kept != listed)
        ReplaceFile(ledger, kept, 0600);
    return removed;
}

} // namespace corvane
