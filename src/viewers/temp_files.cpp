#include "viewers/temp_files.h"

#include "platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

int16_t TempCounter = 0;

namespace {

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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

std::optional<std::string> TempFileName(const std::string& directory, const std::string& extension,
                                        const std::string& selector) {
    std::optional<TempFile> made = CreateTempFile(directory, extension, selector);
    if (!made)
        return std::nullopt;
    close(made->descriptor);
    return made->path;
}

std::optional<TempFile> CreateTempFile(const std::string& directory, const std::string& extension,
                                       const std::string& selector) {
    std::string dir = directory;
    if (dir.find_first_not_of(" \t") == std::string::npos)
        dir = DefaultTempDirectory();
    if (dir.empty() || !MakeDirectories(dir))
        return std::nullopt;

    const std::string ext = SelectorExtension(selector, extension.substr(0, 3));
    std::string base = BaseName(selector);
    const std::string prefix = dir.back() == '/' ? dir : dir + "/";

    std::string candidate = prefix + base.substr(0, 8) + "." + ext;
    // Each counter value names one candidate; after a full turn every name is taken.
    for (unsigned tries = 0; tries <= 0x10000u; ++tries) {
        const int made = CreateExclusively(candidate);
        if (made >= 0)
            return TempFile{candidate, made};
        if (made == kCreateFailed)
            return std::nullopt;
        if (TempCounter >= 10)
            base = base.substr(0, 6);
        if (TempCounter >= 100)
            base = "gop";
        candidate = prefix + base.substr(0, 7) + std::to_string(TempCounter) + "." + ext;
        TempCounter = static_cast<int16_t>(static_cast<uint16_t>(TempCounter) + 1u);
    }
    return std::nullopt;
}

} // namespace corvane
