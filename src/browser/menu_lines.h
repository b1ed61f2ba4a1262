// What kind of line a menu item makes: text ("i" info lines and "3" error
// lines), web links ("h" items whose selector is "URL:" and a URL), or an
// ordinary item.
#pragma once

#include "items/gopher_item.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Lines that are only text: drawn without images, never selected or opened.
bool IsTextType(char type);
bool IsTextLine(const CGopherItem& item);
bool IsErrorLine(const CGopherItem& item);

// The URL of a web link, or nothing for any other item.
std::optional<std::string> WebLinkUrl(const CGopherItem& item);

// The scheme of a URL in lower case ("" when it has none).
std::string UrlScheme(std::string_view url);
// The schemes handed to the desktop's web browser.
bool IsBrowserScheme(const std::string& scheme);

// What Copy URL copies: a web link's own URL, else the gopher:// URL.
std::string ItemUrl(const CGopherItem& item);

} // namespace corvane
