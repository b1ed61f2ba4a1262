#include "items/link_record.h"

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/decimal.h"
#include "platform/line_text.h"

#include <string>
#include <string_view>
#include <utility>

namespace corvane {

namespace {

// A field as far as its first CR or LF: one value is one line, however
// a server spelled it.
std::string_view OneLine(std::string_view field) {
    return field.substr(0, field.find_first_of("\r\n"));
}

// Lines end with CR LF on disk; callers open the file in binary mode.
bool WriteRecord(std::FILE* file, char type, const char* mark, const std::string& displayName,
                 const std::string& path, const std::string* searchWords, const std::string& host,
                 uint16_t port, bool overTls) {
    std::string record = "#\r\nType=";
    record += type;
    record += mark;
    record += "\r\nName=";
    record += OneLine(displayName);
    record += "\r\nPath=";
    record += OneLine(path);
    if (searchWords && !OneLine(*searchWords).empty()) {
        record += "\t";
        record += OneLine(*searchWords);
    }
    record += "\r\nHost=";
    record += OneLine(host);
    // Only for TLS items, and before the record's last key, so that plain
    // records stay as they were and a reader that knows no TLS skips it.
    if (overTls)
        record += "\r\nTLS=yes";
    record += "\r\nPort=" + std::to_string(port) + "\r\n";
    return std::fwrite(record.data(), 1, record.size(), file) == record.size();
}

// One line through its LF, of which the first kLinkLineMax bytes are kept:
// the rest of a longer line is skipped, never read as a line of its own, so
// a long field cannot smuggle in a key. False at the end of the file or on
// a read error.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    bool any = false;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        any = true;
        if (line.size() < kLinkLineMax)
            line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    if (std::ferror(file))
        return false;
    return any;
}

enum Key : unsigned { TypeKey = 1, NameKey = 2, PathKey = 4, HostKey = 8, PortKey = 16 };
constexpr unsigned kAllKeys = TypeKey | NameKey | PathKey | HostKey | PortKey;

// The type byte is whatever byte follows "Type=", a CR or LF too: the value
// runs to the line's own end (CR LF or LF), not to its first CR.
std::string_view TypeValue(std::string_view line) {
    line.remove_prefix(5);
    if (line.ends_with("\r\n"))
        line.remove_suffix(2);
    else if (line.ends_with('\n'))
        line.remove_suffix(1);
    return line;
}

// What completes a "Type=" line whose type byte is a line feed: the mark,
// if any, and the CR LF the writer puts after it.
bool EndsLineFeedType(std::string_view line) {
    return line == "\r\n" || line == "+\r\n" || line == "?\r\n";
}

} // namespace

bool CGopherItem::WriteLinkRecord(std::FILE* file) const {
    const char* mark = Has(HasAsk) ? "?" : Has(GopherPlus) ? "+" : "";
    return WriteRecord(file, type, mark, displayName, selector, nullptr, host, port, Has(OverTls));
}

bool CGopherIndexItem::WriteLinkRecord(std::FILE* file) const {
    const char* mark = Has(GopherPlus) ? "+" : "";
    return WriteRecord(file, type, mark, displayName, selector, &searchWords, host, port,
                       Has(OverTls));
}

bool ReadLinkRecord(std::FILE* file, CGopherMenu* menu) {
    if (!file || !menu)
        return false;
    unsigned seen = 0;
    char type = 0;
    char mark = 0;
    std::string displayName, selector, host;
    uint16_t port = 0;
    bool overTls = false;
    std::string text;
    bool pending = false; // `text` holds a line read ahead, not yet taken
    while (seen != kAllKeys && (std::exchange(pending, false) || ReadLine(file, text))) {
        if (text[0] == '#')
            continue;
        const std::string_view line = LineText(text);
        if (text.starts_with("Type=")) {
            const std::string_view value = TypeValue(text);
            type = !value.empty() ? value[0] : '\0';
            mark = value.size() > 1 ? value[1] : '\0';
            seen |= TypeKey;
            // "Type=" LF, then the rest of the line: the type byte was a line feed.
            if (text == "Type=\n" && seen != kAllKeys && ReadLine(file, text)) {
                if (EndsLineFeedType(text)) {
                    type = '\n';
                    mark = text[0] == '\r' ? '\0' : text[0];
                } else {
                    pending = true;
                }
            }
        } else if (line.starts_with("Name=")) {
            displayName = line.substr(5);
            seen |= NameKey;
        } else if (line.starts_with("Path=")) {
            selector = line.substr(5);
            seen |= PathKey;
        } else if (line.starts_with("Host=")) {
            const std::string_view rest = line.substr(5);
            host = rest == "+" ? std::string_view("localhost") : rest;
            seen |= HostKey;
        } else if (line.starts_with("TLS=")) {
            overTls = line.substr(4) == "yes";
        } else if (line.starts_with("Port=")) {
            const std::string_view rest = line.substr(5);
            port = rest == "+" ? 70 : ParsePort(rest);
            seen |= PortKey;
        }
    }
    if (seen != kAllKeys)
        return false;
    CGopherItem* item = CreateItem(type, displayName, port, host, selector, mark, menu);
    if (item && overTls)
        item->flags |= OverTls;
    return item != nullptr;
}

} // namespace corvane
