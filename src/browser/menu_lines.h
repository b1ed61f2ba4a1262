// What kind of line a menu item makes: text ("i" info lines and "3" error
// lines), web links ("h" items whose selector is "URL:" or "/URL:" and a
// URL), or an ordinary item.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Lines that are only text: drawn without images, never selected or opened
// ("i", "3", and a type byte that is a control character, such as a tab).
bool IsTextType(char type);
bool IsTextLine(const CGopherItem& item);
bool IsErrorLine(const CGopherItem& item);

enum class LineKind { Item, Info, Error };

// What the window draws for one line of a menu, taken from its compact
// entry, or from its full item once one was made; drawing never makes one.
// The views point into the menu and stay valid until it changes.
struct MenuLine {
    ItemFields fields;
    LineKind kind = LineKind::Item;
    ImageRef icon = nullptr;   // the pressed image while the icon is held
    ImageRef marker = nullptr; // Gopher+ items only; pressed while held
    const char* tag = "";      // drawn when the icon has no image
};

// Line `index` of `menu`; an empty item line past its end.
MenuLine LineOf(const CGopherMenu& menu, int index);

// Whether a selector makes an "h" item a web link ("URL:" or "/URL:", as
// many servers write it, and the URL).
bool IsWebLink(char type, std::string_view selector);

// The URL of a web link, or nothing for any other item.
std::optional<std::string> WebLinkUrl(const CGopherItem& item);
// The same from a line's fields; the view points into `selector`.
std::optional<std::string_view> WebLinkTarget(char type, std::string_view selector);

// The scheme of a URL in lower case ("" when it has none).
std::string UrlScheme(std::string_view url);
// The schemes handed to the desktop's web browser.
bool IsBrowserScheme(const std::string& scheme);

// What Copy URL copies: a web link's own URL, else the gopher:// URL;
// nothing when no URL reads back as the item (NoUrlMessage says why).
std::optional<std::string> ItemUrl(const CGopherItem& item);
std::string NoUrlMessage(const CGopherItem& item);

} // namespace corvane
