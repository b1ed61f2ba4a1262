/*
 * Keeps certificate fingerprints per host and port in a text file, and beside it an in-memory set
 * of the hosts that spoke TLS in this run. Parse turns the text into lines, Find and Store work on
 * those, and Format writes them back; RememberHostCertificate goes through all of these steps. The
 * file is loaded anew for each question, so no copy can go stale between calls. Hosts are compared
 * byte by byte, so two spellings that differ in case are two hosts.
 */
#include "net/known_hosts.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "platform/catalogue.h"
#include "platform/file_replace.h"
#include "platform/hex_digit.h"

#include <cctype>
#include <set>
#include <utility>

namespace corvane {

namespace {

constexpr size_t kFingerprintBytes = 32;

bool IsUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A host byte that goes into the file as a "%XX" escape: whatever would
// split the line or its fields, the escape character itself, and "#",
// which would make the line a comment.
bool EscapedInFile(unsigned char c) {
    // The last test takes in DEL and all bytes beyond ASCII, so a written host is plain ASCII.
    return c <= ' ' || c == '%' || c == '#' || c >= 0x7f;
}

std::string EscapeHost(const std::string& host) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned, as its halves index the digit table: a blank is 0x20, giving 2
    // and 0, so "a b" becomes "a%20b".
    for (unsigned char c : host) {
        if (EscapedInFile(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The host of a line: escapes decoded; nothing when an escape is malformed
// or the host is empty.
std::optional<std::string> UnescapeHost(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2 and fails at once, while "%41"
        // gives 4 * 16 + 1 = 65, an "A".
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0)
            return std::nullopt;
        out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        i += 2;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

std::optional<uint16_t> PortOf(std::string_view text) {
    // Refusing a leading zero rules out port 0 and also "070", which Format would write back as
    // "70". Five digits reach 99999 at most, so the sum below cannot overflow before the range
    // check.
    if (text.empty() || text.size() > 5 || text[0] == '0')
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// The three fields of an entry line, split at single spaces.
std::optional<KnownHost> EntryOf(std::string_view line) {
    // The fingerprint is all that follows the second space. A doubled space leaves the port empty
    // and a trailing one makes the fingerprint too long; either way the line is no entry.
    const size_t first = line.find(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> host = UnescapeHost(line.substr(0, first));
    std::optional<uint16_t> port = PortOf(line.substr(first + 1, second - first - 1));
    const std::string_view fingerprint = line.substr(second + 1);
    if (!host || !port || !IsFingerprintText(fingerprint))
        return std::nullopt;
    return KnownHost{*host, *port, std::string(fingerprint)};
}

std::set<std::pair<std::string, uint16_t>> tlsHostsThisRun;

std::string KnownHostsPath() {
    return SettingsFilePath(kKnownHostsName);
}

} // namespace

bool IsFingerprintText(std::string_view text) {
    // 32 pairs with a colon between them make 32 * 3 - 1 = 95 characters, with colons at offsets
    // 2, 5 and so on up to 92.
    if (text.size() != kFingerprintBytes * 3 - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool ok = i % 3 == 2 ? text[i] == ':' : IsUpperHex(text[i]);
        if (!ok)
            return false;
    }
    return true;
}

KnownHosts KnownHosts::Parse(std::string_view text) {
    KnownHosts known;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without a line feed uses up the rest, and a final line feed adds no empty
        // line: "a\nb" and "a\nb\n" both give two lines.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A kept line keeps its CR too, so that writing it back changes nothing.
        KnownHostsLine parsed;
        // The assignment runs only for lines that are neither empty nor comments. When it yields
        // nothing, the raw line is kept, so a line holds either an entry or its text.
        if (line.empty() || line[0] == '#' || !(parsed.entry = EntryOf(line)))
            parsed.text = std::string(raw);
        known.lines_.push_back(std::move(parsed));
    }
    return known;
}

std::string KnownHosts::Format() const {
    std::string text;
    for (const KnownHostsLine& line : lines_) {
        // An entry is rebuilt from its fields, with the host escaped again, and ends in a line
        // feed alone even if it was read with CR LF.
        if (line.entry)
            text += EscapeHost(line.entry->host) + ' ' + std::to_string(line.entry->port) + ' ' +
                    line.entry->fingerprint;
        else
            text += line.text;
        text += '\n';
    }
    return text;
}

// The pointer leads into lines_, so it is good only while this object lives and until Store adds a
// line. With duplicate entries the first one counts, here as in Store.
const KnownHost* KnownHosts::Find(const std::string& host, uint16_t port) const {
    for (const KnownHostsLine& line : lines_)
        if (line.entry && line.entry->port == port && line.entry->host == host)
            return &*line.entry;
    return nullptr;
}

void KnownHosts::Store(const std::string& host, uint16_t port, const std::string& fingerprint) {
    for (KnownHostsLine& line : lines_) {
        if (line.entry && line.entry->port == port && line.entry->host == host) {
            line.entry->fingerprint = fingerprint;
            return;
        }
    }
    KnownHostsLine line;
    line.entry = KnownHost{host, port, fingerprint};
    lines_.push_back(std::move(line));
}

std::optional<KnownHosts> LoadKnownHosts() {
    std::string text;
    // Missing and unreadable must stay apart: an unreadable file taken as empty would let
    // RememberHostCertificate replace it and lose every entry.
    switch (ReadWholeFile(KnownHostsPath(), text)) {
    case FileRead::Read:
        return KnownHosts::Parse(text);
    case FileRead::Missing:
        return KnownHosts{};
    case FileRead::Unreadable:
        break;
    }
    return std::nullopt;
}

bool RememberHostCertificate(const std::string& host, uint16_t port,
                             const std::string& fingerprint) {
    // Parse would not take a line with an empty host or a malformed fingerprint as an entry, so
    // such a line is not written.
    if (host.empty() || !IsFingerprintText(fingerprint))
        return false;
    std::optional<KnownHosts> known = LoadKnownHosts();
    if (!known)
        return false;
    // An unchanged fingerprint needs no rewrite of the file.
    if (const KnownHost* entry = known->Find(host, port);
        entry && entry->fingerprint == fingerprint)
        return true;
    known->Store(host, port, fingerprint);
    return ReplaceFile(KnownHostsPath(), known->Format(), 0600);
}

void NoteTlsHost(const std::string& host, uint16_t port) {
    tlsHostsThisRun.emplace(host, port);
}

bool IsKnownTlsHost(const std::string& host, uint16_t port) {
    // The set is asked first because it needs no file access.
    if (tlsHostsThisRun.count({host, port}) != 0)
        return true;
    std::optional<KnownHosts> known = LoadKnownHosts();
    return known && known->Find(host, port) != nullptr;
}

std::string SecurityInfoText(const CGopherItem& item) {
    if (!item.Has(OverTls))
        return {};
    std::string text = "\n" + CatalogueFormat("Security:\t%1", {"\U0001F512 TLS"});
    const std::optional<KnownHosts> known = LoadKnownHosts();
    // The entry points into the list loaded above, which therefore has to stay alive in its own
    // variable. Without an entry only the lock line is given.
    if (const KnownHost* entry = known ? known->Find(item.host, item.port) : nullptr)
        text += "\n" + CatalogueFormat("Certificate SHA-256:\t%1", {entry->fingerprint});
    return text;
}

} // namespace corvane
