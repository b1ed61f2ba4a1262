// RESOLV.CF as the Network Setup dialog sees it: the local domain and three
// name servers read from it, and the rewrite that keeps the file's other
// lines.
#pragma once

#include "platform/file_replace.h"

#include <array>
#include <string>

namespace corvane {

inline constexpr const char* kResolverFileName = "RESOLV.CF";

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
// CreateTemporary reads the old file and opens the new one beside it (beside
// the file a link leads to), Finish writes it and renames it over RESOLV.CF,
// which keeps its mode. The old file is never deleted first, so whatever
// fails leaves it in place.
class ResolverFileRewrite {
public:
    enum class Result { Replaced, WriteFailed, RenameFailed };

    explicit ResolverFileRewrite(std::string resolvPath);

    // False when RESOLV.CF exists but cannot be read whole (OldFileUnreadable;
    // rewriting it would lose its other lines) or the new file cannot be made.
    bool CreateTemporary();
    bool OldFileUnreadable() const { return oldFileUnreadable_; }
    // WriteFailed: the new file could not be created or written in full.
    Result Finish(const ResolverFields& fields);

    const std::string& ResolvPath() const { return resolvPath_; }

private:
    std::string resolvPath_;
    FileReplacement replacement_;
    std::string oldText_;
    bool oldFileUnreadable_ = false;
};

} // namespace corvane
