// RESOLV.CF as the Network Setup dialog sees it: the local domain and three
// name servers read from it, and the rewrite through RESOLV.TMP that keeps
// the file's other lines.
#pragma once

#include <array>
#include <string>

namespace corvane {

inline constexpr const char* kResolverFileName = "RESOLV.CF";
inline constexpr const char* kResolverTempName = "RESOLV.TMP";

// Field values are cut to this many characters (the dialog's read limit).
inline constexpr size_t kResolverFieldLimit = 254;

struct ResolverFields {
    std::string domain;
    std::array<std::string, 3> nameServers;
};

// The last "domain" line and the first three "nameserver" lines of the text
// (keywords matched as case-sensitive prefixes, the value after any blanks
// and tabs). Lines end in LF or CR LF.
ResolverFields ParseResolverFields(const std::string& text);

// The same for a file; all fields empty when it cannot be read.
ResolverFields ReadResolverFields(const std::string& path);

// The new file: "domain" and "nameserver" lines for the non-empty fields,
// then every old line except the "domain" lines and the first three
// "nameserver" lines. Every line ends in CR LF.
std::string BuildResolverFile(const ResolverFields& fields, const std::string& oldText);

// Rewrites RESOLV.CF in two steps so that the caller can act in between:
// CreateTemporary makes RESOLV.TMP exclusively (anything by that name is
// removed first, a symlink never followed), Finish writes it and
// renames it over RESOLV.CF. The old file is never deleted first, so a
// failed rename leaves it in place.
class ResolverFileRewrite {
public:
    enum class Result { Replaced, WriteFailed, RenameFailed };

    ResolverFileRewrite(std::string resolvPath, std::string tempPath);
    ~ResolverFileRewrite();
    ResolverFileRewrite(const ResolverFileRewrite&) = delete;
    ResolverFileRewrite& operator=(const ResolverFileRewrite&) = delete;

    bool CreateTemporary();
    // WriteFailed: RESOLV.TMP could not be written in full; it is removed
    // and RESOLV.CF left as it was.
    Result Finish(const ResolverFields& fields);

    const std::string& ResolvPath() const { return resolvPath_; }
    const std::string& TempPath() const { return tempPath_; }

private:
    std::string resolvPath_;
    std::string tempPath_;
    int fd_ = -1;
};

} // namespace corvane
