#include "config/resolver_file.h"

#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

namespace {

constexpr std::string_view kDomain = "domain";
constexpr std::string_view kNameServer = "nameserver";

// Lines without their LF or CR LF; a last line without an end counts too.
std::vector<std::string_view> SplitLines(std::string_view text) {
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
    return line.substr(0, keyword.size()) == keyword;
}

// The text after the keyword and any blanks and tabs, cut to the field limit.
std::string ValueAfter(std::string_view line, std::string_view keyword) {
    line.remove_prefix(keyword.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return std::string(line.substr(0, kResolverFieldLimit));
}

} // namespace

ResolverFields ParseResolverFields(const std::string& text) {
    ResolverFields fields;
    size_t servers = 0;
    for (std::string_view line : SplitLines(text)) {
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
    if (ReadWholeFile(path, text) != FileRead::Read)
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
        if (StartsWith(line, kNameServer) && serversDropped < fields.nameServers.size()) {
            ++serversDropped;
            continue;
        }
        out.append(line);
        out += "\r\n";
    }
    return out;
}

ResolverFileRewrite::ResolverFileRewrite(std::string resolvPath)
    : resolvPath_(std::move(resolvPath)), replacement_(resolvPath_, 0600) {}

bool ResolverFileRewrite::CreateTemporary() {
    oldText_.clear();
    // A missing file adds nothing.
    oldFileUnreadable_ = ReadWholeFile(resolvPath_, oldText_) == FileRead::Unreadable;
    return !oldFileUnreadable_ && replacement_.Create();
}

ResolverFileRewrite::Result ResolverFileRewrite::Finish(const ResolverFields& fields) {
    if (oldFileUnreadable_)
        return Result::WriteFailed;
    switch (replacement_.Commit(BuildResolverFile(fields, oldText_))) {
    case FileReplacement::Result::Replaced:
        return Result::Replaced;
    case FileReplacement::Result::RenameFailed:
        return Result::RenameFailed;
    default:
        return Result::WriteFailed;
    }
}

} // namespace corvane
