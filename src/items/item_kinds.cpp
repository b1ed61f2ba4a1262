/*
 * Builds the typed menu items. The constructors pass their fields on to CGopherItem;
 * CGopherDocItem keeps the type character it is given, while the other classes fix theirs. A Clone
 * makes an empty object of its own class and has CopyInto fill it. CreateItem chooses the class
 * from the type character, and its overload with a menu also hands the new item to that menu. Both
 * answer nullptr when memory runs out.
 */
#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <new>
#include <utility>

namespace corvane {

CGopherDocItem::CGopherDocItem(char type, std::string displayName, uint16_t port, std::string host,
                               std::string selector)
    : CGopherItem(type, std::move(displayName), port, std::move(host), std::move(selector)) {}

std::unique_ptr<CGopherItem> CGopherDocItem::Clone() const {
    // The type goes in through the constructor because this class serves many type characters; the
    // empty strings and port 0 only stand in until CopyInto runs.
    auto copy =
        std::make_unique<CGopherDocItem>(type, std::string(), 0, std::string(), std::string());
    CopyInto(*copy);
    return copy;
}

CGopherDirItem::CGopherDirItem(std::string displayName, uint16_t port, std::string host,
                               std::string selector)
    : CGopherItem('1', std::move(displayName), port, std::move(host), std::move(selector)) {}

std::unique_ptr<CGopherItem> CGopherDirItem::Clone() const {
    auto copy = std::make_unique<CGopherDirItem>(std::string(), 0, std::string(), std::string());
    CopyInto(*copy);
    return copy;
}

// Splits a selector that carries search words: "find", a tab and "cats" become selector "find" and
// search words "cats". Only the first tab splits, so further tabs stay in the words.
CGopherIndexItem::CGopherIndexItem(std::string displayName, uint16_t port, std::string host,
                                   std::string selector, const std::string* words)
    : CGopherItem('7', std::move(displayName), port, std::move(host), std::move(selector)) {
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be reached through this->.
    const size_t tab = this->selector.find('\t');
    if (tab != std::string::npos) {
        searchWords = this->selector.substr(tab + 1);
        this->selector.resize(tab);
    }
    // Words passed in win over those cut from the selector, even when they are empty; the selector
    // stays cut either way.
    if (words)
        searchWords = *words;
}

std::unique_ptr<CGopherItem> CGopherIndexItem::Clone() const {
    auto copy = std::make_unique<CGopherIndexItem>(std::string(), 0, std::string(), std::string());
    CopyInto(*copy);
    copy->searchWords = searchWords;
    return copy;
}

bool CGopherIndexItem::IsSameItem(const CGopherItem& other) const {
    if (!CGopherItem::IsSameItem(other))
        return false;
    // An item of another kind has no search words.
    const auto* index = dynamic_cast<const CGopherIndexItem*>(&other);
    // An index item without words can therefore equal an item of another kind, as far as the base
    // comparison allows it.
    return searchWords == (index ? index->searchWords : std::string());
}

CGopherTelnetItem::CGopherTelnetItem(std::string displayName, uint16_t port, std::string host,
                                     std::string selector)
    : CGopherItem('8', std::move(displayName), port, std::move(host), std::move(selector)) {}

std::unique_ptr<CGopherItem> CGopherTelnetItem::Clone() const {
    auto copy = std::make_unique<CGopherTelnetItem>(std::string(), 0, std::string(), std::string());
    CopyInto(*copy);
    return copy;
}

CGopherTn3270Item::CGopherTn3270Item(std::string displayName, uint16_t port, std::string host,
                                     std::string selector)
    : CGopherItem('T', std::move(displayName), port, std::move(host), std::move(selector)) {}

std::unique_ptr<CGopherItem> CGopherTn3270Item::Clone() const {
    auto copy = std::make_unique<CGopherTn3270Item>(std::string(), 0, std::string(), std::string());
    CopyInto(*copy);
    return copy;
}

std::unique_ptr<CGopherItem> CreateItem(char type, std::string_view displayName, uint16_t port,
                                        std::string_view host, std::string_view selector,
                                        char plusMark) {
    try {
        // Each string is built once, straight into the constructor's parameter.
        using S = std::string;
        std::unique_ptr<CGopherItem> item;
        switch (type) {
        case '1':
            item.reset(new CGopherDirItem(S(displayName), port, S(host), S(selector)));
            break;
        case '7':
            item.reset(new CGopherIndexItem(S(displayName), port, S(host), S(selector)));
            break;
        case '8':
            item.reset(new CGopherTelnetItem(S(displayName), port, S(host), S(selector)));
            break;
        case 'T':
            item.reset(new CGopherTn3270Item(S(displayName), port, S(host), S(selector)));
            break;
        default:
            // Any other character lands here and is kept as the item's type, so an unknown type
            // still gives an item.
            item.reset(new CGopherDocItem(type, S(displayName), port, S(host), S(selector)));
            break;
        }
        if (plusMark == '+') {
            item->MarkGopherPlus();
        } else if (plusMark == '?') {
            // A question mark implies the plus mark too, so HasAsk is not set here alone.
            item->MarkGopherPlus();
            item->flags |= HasAsk;
        }
        return item;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CGopherItem* CreateItem(char type, std::string_view displayName, uint16_t port,
                        std::string_view host, std::string_view selector, char plusMark,
                        CGopherMenu* menu) {
    std::unique_ptr<CGopherItem> item =
        CreateItem(type, displayName, port, host, selector, plusMark);
    if (!item)
        return nullptr;
    // Without a menu the caller owns the raw pointer and must delete it.
    if (!menu)
        return item.release();
    try {
        return menu->Append(std::move(item));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace corvane
