#include "viewers/temp_files.h"

#include "platform/catalogue.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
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

// The list opened with `flags` and locked (flock) against every other
// instance until it is closed; -1 when it cannot be, or is no regular file.
// A sweep replaces the list while it holds the lock, so a list found
// replaced once the lock is ours is opened again: what is locked is always
// the file the name now names.
int OpenLockedLedger(const std::string& ledger, int flags) {
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        // Without waiting on a pipe in its place, and never through a link.
        const int fd = open(ledger.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        struct stat opened {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return -1;
        }
        int locked;
        do {
            locked = flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat named {};
        if (locked == 0 && lstat(ledger.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            return fd;
        close(fd);
        if (locked != 0)
            return -1;
    }
    return -1;
}

void NoteTempFile(const std::string& path) {
    const std::string ledger = LedgerPath();
    // One path a line: a directory with a line break in its name is not noted.
    if (ledger.empty() || path.find('\n') != std::string::npos)
        return;
    const int fd = OpenLockedLedger(ledger, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0)
        return;
    const std::string line = path + "\n";
    // One write: lines of several instances never mix.
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

// The rest of the file behind `fd`; false on a read error.
bool ReadRest(int fd, std::string& data) {
    char block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        data.append(block, static_cast<size_t>(n));
    }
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
        return CatalogueFormat("The temporary directory\n%1\nis not your own; documents are not "
                               "fetched into it.\nSet TmpDir to a directory of yours",
                               {directory});
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return CatalogueFormat("The temporary directory\n%1\ncan be written by other users; "
                               "documents are not fetched into it.\nSet TmpDir to a directory "
                               "only you can write",
                               {directory});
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
    // Locked while it is read and rewritten, so that no line another
    // instance adds meanwhile is lost.
    const int fd = OpenLockedLedger(ledger, O_RDONLY);
    if (fd < 0)
        return 0;
    std::string listed;
    if (!ReadRest(fd, listed)) {
        close(fd);
        return 0;
    }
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
    close(fd);
    return removed;
}

} // namespace corvane
