/*
 * Sorts menu entries into text, web links and ordinary items, and gathers what is needed to draw
 * each one. LineOf reads the fields from the compact entry and takes images from the full item
 * where one already exists, otherwise from the type and mark. The web link functions rest on one
 * prefix test, so they agree on what counts as a link. ItemUrl builds on them to pick the URL to
 * copy, and NoUrlMessage words the reason when there is none.
 */
#include "browser/menu_lines.h"

#include "items/gopher_url.h"
#include "items/item_images.h"
#include "platform/catalogue.h"

#include <array>
#include <cctype>

namespace corvane {

bool IsTextType(char type) {
    // A plain char may be signed, so without the cast a byte such as 0xE9 could compare as
    // negative and pass for a control character.
    const auto byte = static_cast<unsigned char>(type);
    return type == 'i' || type == '3' || byte < 0x20 || byte == 0x7f;
}

bool IsTextLine(const CGopherItem& item) {
    return IsTextType(item.type);
}

bool IsErrorLine(const CGopherItem& item) {
    return item.type == '3';
}

namespace {

constexpr std::string_view kWebLinkPrefix = "URL:";

// The length of a web link's prefix ("URL:" or "/URL:"), or 0.
size_t WebLinkPrefix(char type, std::string_view selector) {
    if (type != 'h')
        return 0;
    if (selector.starts_with(kWebLinkPrefix))
        return kWebLinkPrefix.size();
    // The slash counts too, so "/URL:" gives 5 and callers cut off exactly the prefix.
    if (selector.starts_with('/') && selector.substr(1).starts_with(kWebLinkPrefix))
        return kWebLinkPrefix.size() + 1;
    return 0;
}

LineKind KindOfType(char type) {
    // Tested first because IsTextType is also true for '3'.
    if (type == '3')
        return LineKind::Error;
    return IsTextType(type) ? LineKind::Info : LineKind::Item;
}

// The images of a line made into a full item: its own, pressed as flagged.
void TakeImages(const CGopherItem& item, MenuLine& line) {
    const bool iconHeld = item.Has(IconPressed);
    line.icon = iconHeld ? item.GetIconPressed() : item.GetIcon();
    line.tag = item.tag;
    if (!item.Has(GopherPlus))
        return;
    const bool markerHeld = item.Has(MarkerPressed);
    if (item.Has(HasAsk))
        line.marker = markerHeld ? kImageAskPressed : kImageAsk;
    else
        line.marker = markerHeld ? item.GetMarkerPressed() : item.GetMarker();
}

// The images a compact entry's item would get: its kind's, and the plus
// or ASK marker of its mark; attributes read with the entry make the plus
// marker the views marker, or no marker when they hold no view.
void TakeImages(const ItemFields& fields, CGopherList::EntryAttributes attributes, MenuLine& line) {
    const ItemKindLook& look = LookOfType(fields.type);
    line.icon = look.icon;
    line.tag = look.tag;
    if (fields.mark == '?')
        line.marker = kImageAsk;
    else if (fields.mark == '+' && attributes == CGopherList::EntryAttributes::NotRead)
        line.marker = kImagePlus;
    else if (fields.mark == '+' && attributes == CGopherList::EntryAttributes::WithViews)
        line.marker = kImageViews;
}

} // namespace

MenuLine LineOf(const CGopherMenu& menu, int index) {
    MenuLine line;
    // The defaults stand for a bad index, negative ones included: kind Item, no images, empty tag.
    if (index < 0 || index >= menu.Count())
        return line;
    const auto at = static_cast<size_t>(index);
    line.fields = menu.items.FieldsAt(at);
    if (const CGopherItem* item = menu.items.ExistingItem(at))
        TakeImages(*item, line);
    else
        TakeImages(line.fields, menu.items.AttributesAt(at), line);
    line.kind = KindOfType(line.fields.type);
    // Web links wear an image of their own, held as their kind's is.
    if (IsWebLink(line.fields.type, line.fields.selector)) {
        // This comes after TakeImages so that it replaces the image of type 'h'. Without a full
        // item there is no flag to read, and the released image is used.
        const CGopherItem* item = menu.items.ExistingItem(at);
        line.icon = item && item->Has(IconPressed) ? kImageWebLinkPressed : kImageWebLink;
    }
    return line;
}

bool IsWebLink(char type, std::string_view selector) {
    return WebLinkPrefix(type, selector) > 0;
}

std::optional<std::string> WebLinkUrl(const CGopherItem& item) {
    const size_t prefix = WebLinkPrefix(item.type, item.selector);
    if (prefix == 0)
        return std::nullopt;
    // A selector of just "URL:" gives an empty string here, not nothing.
    return item.selector.substr(prefix);
}

std::optional<std::string_view> WebLinkTarget(char type, std::string_view selector) {
    const size_t prefix = WebLinkPrefix(type, selector);
    if (prefix == 0)
        return std::nullopt;
    return selector.substr(prefix);
}

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // Digits and the signs + - . count from the second character on: "HTTPS:" gives "https",
        // while "3g:" gives "".
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// The comparison is exact, so the scheme must already be in lower case, as UrlScheme returns it.
bool IsBrowserScheme(const std::string& scheme) {
    static const std::array<const char*, 6> schemes = {"http",   "https",  "ftp",
                                                       "gemini", "mailto", "news"};
    for (const char* s : schemes) {
        if (scheme == s)
            return true;
    }
    return false;
}

std::optional<std::string> ItemUrl(const CGopherItem& item) {
    if (std::optional<std::string> web = WebLinkUrl(item))
        return web;
    if (!GopherUrlProblem(item).empty())
        return std::nullopt;
    return FormatGopherUrl(item);
}

std::string NoUrlMessage(const CGopherItem& item) {
    return CatalogueFormat("This item has no URL:\n%1", {GopherUrlProblem(item)});
}

} // namespace corvane
