/*
 * Reads the domain and name servers from a resolver file and rewrites that file with new values,
 * keeping its other lines. For a rewrite, CreateTemporary has to succeed before Finish, which
 * merges the new fields with the old text, writes the temporary file and renames it over the
 * original. The old file stays untouched until that rename.
 */
#include "config/resolver_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace corvane {

namespace {

constexpr std::string_view kDomain = "domain";
constexpr std::string_view kNameServer = "nameserver";

// Lines without their LF or CR LF; a last line without an end counts too.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into the caller's text, which must outlive them. "a\r\nb" gives "a" and "b",
    // and a final LF adds no empty line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(std::string_view line, std::string_view keyword) {
    // Matches only at the very start of the line and with exact case; an indented keyword is not
    // recognised.
    return line.substr(0, keyword.size()) == keyword;
}

// The text after the keyword and any blanks and tabs, cut to the field limit.
std::string ValueAfter(std::string_view line, std::string_view keyword) {
    line.remove_prefix(keyword.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return std::string(line.substr(0, kResolverFieldLimit));
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        // A signal may interrupt the write before any byte is taken, so it is retried; short
        // writes continue from done.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

ResolverFields ParseResolverFields(const std::string& text) {
    ResolverFields fields;
    size_t servers = 0;
    for (std::string_view line : SplitLines(text)) {
        // With several domain lines the last one wins, whereas name servers fill the slots in file
        // order and any surplus is ignored.
        if (StartsWith(line, kDomain)) {
            fields.domain = ValueAfter(line, kDomain);
        } else if (StartsWith(line, kNameServer)) {
            if (servers < fields.nameServers.size())
                fields.nameServers[servers++] = ValueAfter(line, kNameServer);
        }
    }
    return fields;
}

ResolverFields ReadResolverFields(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text))
        return {};
    return ParseResolverFields(text);
}

std::string BuildResolverFile(const ResolverFields& fields, const std::string& oldText) {
    std::string out;
    if (!fields.domain.empty())
        out += "domain " + fields.domain + "\r\n";
    for (const std::string& server : fields.nameServers)
        if (!server.empty())
            out += "nameserver " + server + "\r\n";

    size_t serversDropped = 0;
    for (std::string_view line : SplitLines(oldText)) {
        if (StartsWith(line, kDomain))
            continue;
        // Drops only as many old servers as the fields have slots. Later ones were never shown by
        // ParseResolverFields, so they are kept, after the new entries.
        if (StartsWith(line, kNameServer) && serversDropped < fields.nameServers.size()) {
            ++serversDropped;
            continue;
        }
        out.append(line);
        out += "\r\n";
    }
    return out;
}

ResolverFileRewrite::ResolverFileRewrite(std::string resolvPath, std::string tempPath)
    : resolvPath_(std::move(resolvPath)), tempPath_(std::move(tempPath)) {}

ResolverFileRewrite::~ResolverFileRewrite() {
    if (fd_ >= 0)
        close(fd_);
}

bool ResolverFileRewrite::CreateTemporary() {
    // A repeated call would otherwise leak the earlier descriptor.
    if (fd_ >= 0)
        close(fd_);
    // Made afresh and exclusively: a file or link put there beforehand
    // (a left-over, or someone else's) is removed, never written through.
    unlink(tempPath_.c_str());
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

// If CreateTemporary failed, fd_ is negative and the result is WriteFailed. Both paths must lie on
// one file system, or rename fails.
ResolverFileRewrite::Result ResolverFileRewrite::Finish(const ResolverFields& fields) {
    std::string oldText;
    ReadWholeFile(resolvPath_, oldText); // a missing file adds nothing
    const std::string contents = BuildResolverFile(fields, oldText);

    // fsync comes before the rename so that the new name does not point to contents that have not
    // reached the disk.
    bool written = fd_ >= 0 && WriteAll(fd_, contents) && fsync(fd_) == 0;
    // Closed even after a failed write, and its result counts because close can report a delayed
    // write error.
    if (fd_ >= 0 && close(fd_) != 0)
        written = false;
    // Keeps the destructor from closing a descriptor number that may since have been reused.
    fd_ = -1;
    if (!written) {
        unlink(tempPath_.c_str());
        return Result::WriteFailed;
    }
    // rename() replaces the old file in one step; it is never deleted first.
    if (std::rename(tempPath_.c_str(), resolvPath_.c_str()) != 0)
        return Result::RenameFailed;
    return Result::Replaced;
}

} // namespace corvane
