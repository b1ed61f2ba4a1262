#include "items/gopher_url.h"

#include "items/gopher_item.h"
#include "platform/catalogue.h"
#include "platform/hex_digit.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <strings.h>

namespace corvane {

namespace {

// The position of the next "%09" (tab) escape at or after `from`.
size_t FindTabEscape(std::string_view text, size_t from) {
    // Adding to i, not subtracting from the size, keeps the bound right for texts shorter than
    // three bytes and for a `from` at the very end.
    for (size_t i = from; i + 2 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] == '0' && text[i + 2] == '9')
            return i;
    }
    return std::string_view::npos;
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsIpv6Address(const std::string& text) {
    in6_addr address{};
    // inet_pton stops at the first NUL, so without the find a host with a NUL inside would be
    // judged by its front part alone.
    return text.find('\0') == std::string::npos && inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// The port after the host: "" keeps 70.
bool ParsePort(std::string_view text, uint16_t& port) {
    if (text.empty())
        return true;
    uint32_t value = 0;
    for (char c : text) {
        // Testing value before it grows keeps it at 655359 or less, so a long run of digits cannot
        // wrap around to a valid port. "65536" passes the loop and is refused by the range test
        // below.
        if (c < '0' || c > '9' || value > 65535)
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// Host and port from "host[:port]" or "[IPv6]:port".
bool ParseAuthority(std::string_view authority, GopherUrl& url, std::string& error) {
    if (authority.find('@') != std::string_view::npos) {
        error = CatalogueText("unsupported host in URL");
        return false;
    }
    std::string_view host;
    std::string_view port;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = CatalogueText("bad IPv6 address in URL");
            return false;
        }
        // For "[::1]:7070" close is 4, so the host is the three bytes "::1" and rest is ":7070".
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            error = CatalogueText("bad IPv6 address in URL");
            return false;
        }
        if (!rest.empty()) {
            hasPort = true;
            port = rest.substr(1);
        }
        // An empty "[]" fails here too, so it is reported as a bad address and not as a missing
        // host.
        if (!IsIpv6Address(std::string(host))) {
            error = CatalogueText("bad IPv6 address in URL");
            return false;
        }
    } else {
        if (authority.find_first_of("[]") != std::string_view::npos) {
            error = CatalogueText("unsupported host in URL");
            return false;
        }
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = authority.substr(colon + 1);
            if (port.find(':') != std::string_view::npos) {
                error = CatalogueText("an IPv6 address in a URL needs brackets");
                return false;
            }
        }
    }
    // "host:" has a port part with no digits; ParsePort accepts it and leaves url.port at the
    // default.
    if (hasPort && !ParsePort(port, url.port)) {
        error = CatalogueText("bad port in URL");
        return false;
    }
    if (host.empty()) {
        error = CatalogueText("no host in URL");
        return false;
    }
    url.host = std::string(host);
    return true;
}

// Bytes a selector keeps as they are in a URL; every other byte is escaped.
bool KeptInUrl(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // '%' is missing from this set on purpose: it is written as "%25", so a selector that holds
    // the text "%09" does not read back as a tab.
    return std::string_view("-._~/:@!$&'()*+,;=").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    // The bytes must be unsigned: a negative char shifted right would index before the start of
    // hex. Byte 0xE9 gives "%E9".
    for (unsigned char c : text) {
        if (KeptInUrl(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

} // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' with fewer than two bytes after it falls through and is copied. Decoded bytes are
        // not looked at again, so "%2541" gives "%41", not "A".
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
    // Clears what an earlier parse left, since absent parts are not written below. After a failure
    // url may be partly filled.
    url = GopherUrl{};
    constexpr std::string_view plain = "gopher://";
    constexpr std::string_view secure = "gophers://";
    if (text.size() >= secure.size() &&
        strncasecmp(text.data(), secure.data(), secure.size()) == 0) {
        url.secure = true;
        text.remove_prefix(secure.size());
    } else if (text.size() >= plain.size() &&
               strncasecmp(text.data(), plain.data(), plain.size()) == 0) {
        text.remove_prefix(plain.size());
    } else {
        error = CatalogueText("not a gopher:// URL");
        return false;
    }
    size_t slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    std::string_view path =
        slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);

    if (!ParseAuthority(authority, url, error))
        return false;

    if (path.empty())
        return true;
    url.type = path[0];
    path.remove_prefix(1);
    // The split comes before decoding, so an escaped percent sign, as in "%2509", stays in the
    // selector as text and starts no search.
    size_t tab = FindTabEscape(path, 0);
    url.selector = PercentDecode(path.substr(0, tab));
    if (tab != std::string_view::npos) {
        url.hasSearch = true;
        size_t second = FindTabEscape(path, tab + 3);
        // In "sel%09cats%09+" tab is 3 and second is 10, so the search starts at 6 and is 10 - 3 -
        // 3 = 4 bytes long. A third "%09" becomes a tab inside url.plus.
        url.search = PercentDecode(path.substr(
            tab + 3, second == std::string_view::npos ? std::string_view::npos : second - tab - 3));
        if (second != std::string_view::npos) {
            url.hasPlus = true;
            url.plus = PercentDecode(path.substr(second + 3));
        }
    }
    // Checked on the decoded texts, where "%0D%0A" has become real line breaks.
    if (HoldsLineBreak(url.selector) || HoldsLineBreak(url.search) || HoldsLineBreak(url.plus)) {
        error = CatalogueText("line break (%0D or %0A) in the URL's selector or search words");
        return false;
    }
    return true;
}

std::unique_ptr<CGopherItem> ItemFromUrl(const GopherUrl& url, const std::string& displayName) {
    std::string selector = url.selector;
    // With "sel%09%09+" the empty search is just a place holder before the Gopher+ string, so the
    // selector stays "sel" without a tab.
    if (url.hasSearch && (!url.search.empty() || !url.hasPlus))
        selector += "\t" + url.search;
    char plusMark = ' ';
    // Just the first byte of the Gopher+ string matters here; what follows the mark is not passed
    // on to the item.
    if (url.hasPlus && !url.plus.empty() && (url.plus[0] == '+' || url.plus[0] == '?'))
        plusMark = url.plus[0];
    std::unique_ptr<CGopherItem> item =
        CreateItem(url.type, displayName, url.port, url.host, selector, plusMark);
    // CreateItem's result may be null, and is then returned as it is, so callers must test it.
    if (item && url.secure)
        item->flags |= OverTls;
    return item;
}

namespace {

// The selector a request sends: an index item's search words follow its own.
std::string FullSelector(const CGopherItem& item) {
    if (const auto* index = dynamic_cast<const CGopherIndexItem*>(&item)) {
        if (!index->searchWords.empty())
            return item.selector + "\t" + index->searchWords;
    }
    return item.selector;
}

} // namespace

std::string GopherUrlProblem(const CGopherItem& item) {
    const std::string& host = item.host;
    const bool hostFits = host.find_first_of("/@[]") == std::string::npos &&
                          (host.find(':') == std::string::npos || IsIpv6Address(host));
    // An empty host passes the hostFits test, so it needs this check of its own.
    if (host.empty())
        return CatalogueText("it names no host");
    if (!hostFits)
        return CatalogueFormat("its host %1 cannot be written in a URL", {host});
    if (item.port == 0)
        return CatalogueText("its port 0 cannot be written in a URL");
    // The joined text is tested because the tab before the search words counts: selector "a\tb"
    // with words "c" holds two tabs and is refused, while either tab alone is fine.
    const std::string selector = FullSelector(item);
    if (HoldsLineBreak(selector))
        return CatalogueText("its selector holds a line break");
    // The first tab starts the search words, the second a Gopher+ string.
    if (std::count(selector.begin(), selector.end(), '\t') > 1)
        return CatalogueText("its selector holds more than one tab");
    return "";
}

std::string FormatGopherUrl(const GopherUrl& url) {
    std::string text = url.secure ? "gophers://" : "gopher://";
    if (url.host.find(':') != std::string::npos)
        text += "[" + url.host + "]";
    else
        text += url.host;
    if (url.port != 70)
        text += ":" + std::to_string(url.port);
    text += '/';
    text += url.type;
    AppendEscaped(text, url.selector);
    // A Gopher+ string without a search still gets the first "%09", because ParseGopherUrl takes
    // what follows the first one as the search.
    if (url.hasSearch || url.hasPlus) {
        text += "%09";
        AppendEscaped(text, url.search);
    }
    if (url.hasPlus) {
        text += "%09";
        AppendEscaped(text, url.plus);
    }
    return text;
}

std::string FormatGopherUrl(const CGopherItem& item) {
    GopherUrl url;
    url.host = item.host;
    url.port = item.port;
    url.type = item.type;
    // A tab inside the selector is escaped to "%09" and reads back as the start of the search;
    // ItemFromUrl then joins both to the same selector. The Gopher+ mark is not written to the
    // URL.
    url.selector = item.selector;
    url.secure = item.Has(OverTls);
    if (const auto* index = dynamic_cast<const CGopherIndexItem*>(&item)) {
        if (!index->searchWords.empty()) {
            url.hasSearch = true;
            url.search = index->searchWords;
        }
    }
    return FormatGopherUrl(url);
}

} // namespace corvane
