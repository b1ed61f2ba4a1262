// gopher:// URLs (RFC 4266): host, port, type character, selector, search
// words and Gopher+ string.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

class CGopherItem;

struct GopherUrl {
    std::string host;
    uint16_t port = 70;
    char type = '1';
    std::string selector; // percent-decoded
    bool hasSearch = false;
    std::string search; // after the first "%09", decoded
    bool hasPlus = false;
    std::string plus; // after the second "%09", decoded
};

// False with a reason in `error` when `text` is no usable gopher URL.
bool ParseGopherUrl(std::string_view text, GopherUrl& url, std::string& error);

// "%XX" escapes replaced by their bytes; malformed escapes are kept as they are.
std::string PercentDecode(std::string_view text);

// The item as a gopher:// URL: host (IPv6 literals in brackets), the port
// when it is not 70, the type character, the selector and, for a search with
// words, "%09" and the words; bytes outside the unreserved set are escaped.
std::string FormatGopherUrl(const CGopherItem& item);

// The item the URL names; search words, when there are any, follow the
// selector after a tab.
std::unique_ptr<CGopherItem> ItemFromUrl(const GopherUrl& url, const std::string& displayName);

} // namespace corvane
