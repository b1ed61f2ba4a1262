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
    std::string host; // an IPv6 literal without its brackets
    uint16_t port = 70;
    char type = '1';
    std::string selector; // percent-decoded
    bool hasSearch = false;
    std::string search; // after the first "%09", decoded
    bool hasPlus = false;
    std::string plus;    // after the second "%09", decoded
    bool secure = false; // gophers://: over TLS
};

// False with a reason in `error` when `text` is no usable gopher:// or
// gophers:// URL (the same form, over TLS; its default port is 70 too). A URL
// whose escapes put a CR or LF into the request is refused: it would make
// the server read lines the URL's author chose.
bool ParseGopherUrl(std::string_view text, GopherUrl& url, std::string& error);

// "%XX" escapes replaced by their bytes; malformed escapes are kept as they are.
std::string PercentDecode(std::string_view text);

// The item the URL names; search words follow the selector after a tab.
// Without a Gopher+ string, a "%09" with nothing after it keeps its tab too.
std::unique_ptr<CGopherItem> ItemFromUrl(const GopherUrl& url, const std::string& displayName);

// Why no URL reads back as this item ("" when one does): a host that holds
// "/", "@", brackets or a ":" without being an IPv6 address, port 0, a
// selector with a line break or with more than one tab.
std::string GopherUrlProblem(const CGopherItem& item);

// The URL of an item: gopher://host[:port]/type selector [%09words]
// (gophers:// for an item fetched over TLS), the
// host of an IPv6 address in brackets, the port left out when it is 70, and
// the bytes a URL cannot hold as they are percent-escaped. ParseGopherUrl
// reads it back to the same host, port, type, selector and words when
// GopherUrlProblem finds nothing.
std::string FormatGopherUrl(const CGopherItem& item);
std::string FormatGopherUrl(const GopherUrl& url);

} // namespace corvane
