#include "items/gopher_url.h"

#include "items/gopher_item.h"

#include <cctype>
#include <strings.h>

namespace corvane {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The position of the next "%09" (tab) escape at or after `from`.
size_t FindTabEscape(std::string_view text, size_t from) {
    for (size_t i = from; i + 2 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] == '0' && text[i + 2] == '9')
            return i;
    }
    return std::string_view::npos;
}

// Every byte but the unreserved ones and "/" becomes "%XX".
std::string PercentEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

} // namespace

std::string FormatGopherUrl(const CGopherItem& item) {
    std::string url = "gopher://";
    if (item.host.find(':') != std::string::npos)
        url += "[" + item.host + "]";
    else
        url += item.host;
    if (item.port != 70)
        url += ":" + std::to_string(item.port);
    url += '/';
    url += item.type;
    url += PercentEncode(item.selector);
    const auto* index = dynamic_cast<const CGopherIndexItem*>(&item);
    if (index && !index->searchWords.empty())
        url += "%09" + PercentEncode(index->searchWords);
    return url;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool ParseGopherUrl(std::string_view text, GopherUrl& url, std::string& error) {
    url = GopherUrl{};
    constexpr std::string_view scheme = "gopher://";
    if (text.size() < scheme.size() ||
        strncasecmp(text.data(), scheme.data(), scheme.size()) != 0) {
        error = "not a gopher:// URL";
        return false;
    }
    text.remove_prefix(scheme.size());
    size_t slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    std::string_view path =
        slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);

    if (authority.find('@') != std::string_view::npos ||
        authority.find('[') != std::string_view::npos) {
        error = "unsupported host in URL";
        return false;
    }
    size_t colon = authority.rfind(':');
    std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (!port.empty()) {
            uint32_t value = 0;
            for (char c : port) {
                if (c < '0' || c > '9' || value > 65535) {
                    error = "bad port in URL";
                    return false;
                }
                value = value * 10 + static_cast<uint32_t>(c - '0');
            }
            if (value == 0 || value > 65535) {
                error = "bad port in URL";
                return false;
            }
            url.port = static_cast<uint16_t>(value);
        }
    }
    if (host.empty()) {
        error = "no host in URL";
        return false;
    }
    url.host = std::string(host);

    if (path.empty())
        return true;
    url.type = path[0];
    path.remove_prefix(1);
    size_t tab = FindTabEscape(path, 0);
    url.selector = PercentDecode(path.substr(0, tab));
    if (tab != std::string_view::npos) {
        url.hasSearch = true;
        size_t second = FindTabEscape(path, tab + 3);
        url.search = PercentDecode(path.substr(
            tab + 3, second == std::string_view::npos ? std::string_view::npos : second - tab - 3));
        if (second != std::string_view::npos) {
            url.hasPlus = true;
            url.plus = PercentDecode(path.substr(second + 3));
        }
    }
    return true;
}

std::unique_ptr<CGopherItem> ItemFromUrl(const GopherUrl& url, const std::string& displayName) {
    std::string selector = url.selector;
    if (url.hasSearch && !url.search.empty())
        selector += "\t" + url.search;
    char plusMark = ' ';
    if (url.hasPlus && !url.plus.empty() && (url.plus[0] == '+' || url.plus[0] == '?'))
        plusMark = url.plus[0];
    return CreateItem(url.type, displayName, url.port, url.host, selector, plusMark);
}

} // namespace corvane
