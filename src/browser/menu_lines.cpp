/*
 * Sorts menu items by type character and selector, and derives the URL an item stands for. ItemUrl
 * tries the web link form first and falls back to a formatted gopher URL. UrlScheme lowers the
 * case of what it returns, which the exact comparison in IsBrowserScheme relies on.
 */
#include "browser/menu_lines.h"

#include "items/gopher_url.h"

#include <array>
#include <cctype>

namespace corvane {

bool IsTextType(char type) {
    return type == 'i' || type == '3';
}

bool IsTextLine(const CGopherItem& item) {
    return IsTextType(item.type);
}

bool IsErrorLine(const CGopherItem& item) {
    return item.type == '3';
}

std::optional<std::string> WebLinkUrl(const CGopherItem& item) {
    constexpr std::string_view prefix = "URL:";
    // A selector shorter than the prefix compares unequal, so substr below never starts past its
    // end.
    if (item.type != 'h' || item.selector.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return item.selector.substr(prefix.size());
}

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        // The cast matters because the ctype functions are undefined for negative char values.
        const auto c = static_cast<unsigned char>(url[i]);
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool IsBrowserScheme(const std::string& scheme) {
    static const std::array<const char*, 6> schemes = {"http",   "https",  "ftp",
                                                       "gemini", "mailto", "news"};
    for (const char* s : schemes) {
        if (scheme == s)
            return true;
    }
    return false;
}

std::string ItemUrl(const CGopherItem& item) {
    if (std::optional<std::string> web = WebLinkUrl(item))
        return *web;
    return FormatGopherUrl(item);
}

} // namespace corvane
