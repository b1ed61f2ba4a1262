// Running an index search and reading its answer into a new menu.
#include "retrieval/search_index.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/item_request.h"
#include "platform/desktop.h"
#include "retrieval/listing_watch.h"
#include "retrieval/menu_readers.h"
#include "retrieval/new_menu.h"

namespace corvane {

namespace {

// Every index item shares this text: it is offered as the starting text of the next dialog,
// whichever item asks.
std::string lastSearchText;

// Asks for search words until some are given; false when cancelled.
bool AskForWords(std::string& words) {
    // An empty answer is remembered too, so after the message the dialog comes up again with an
    // empty field. Leaving the loop takes words, a cancel or a missing desktop.
    for (;;) {
        Desktop* desktop = GetDesktop();
        if (!desktop)
            return false;
        std::optional<std::string> text = desktop->IndexSearchDialog(lastSearchText);
        if (!text)
            return false;
        lastSearchText = text->substr(0, kSearchWordsLimit);
        if (!lastSearchText.empty()) {
            words = lastSearchText;
            return true;
        }
        ShowSorry("Please give me a string");
    }
}

} // namespace

const std::string& LastSearchText() {
    return lastSearchText;
}

void SetLastSearchText(const std::string& text) {
    lastSearchText = text;
}

std::unique_ptr<CGopherMenu> CGopherItem::SearchIndex(CGopherSetup&, const std::string&,
                                                      const std::string&) {
    ShowSorry("Index item invalid alternative view");
    return nullptr;
}

std::unique_ptr<CGopherMenu> CGopherIndexItem::SearchIndex(CGopherSetup& settings,
                                                           const std::string&, const std::string&) {
    // Words the item already carries skip the dialog. Words typed here are stored in the item
    // itself, so running the same item again repeats the search without asking.
    if (searchWords.empty() && !AskForWords(searchWords))
        return nullptr;

    const int slot = OpenItemConnection(*this, settings);
    if (slot < 0)
        return nullptr;
    SendRequestField(slot, selector);
    SendString(slot, "\t");
    SendRequestField(slot, searchWords);
    if (!EndRequest(*this, settings, slot))
        return nullptr;

    // The name changes only once the request has gone out, so a failed connection leaves it alone.
    // An item "Weather" searched for "rain" becomes "Weather (Index:rain)", which later titles the
    // menu.
    displayName += " (Index:" + searchWords + ")";
    std::unique_ptr<CGopherMenu> menu = NewMenuFor(*this);
    if (!menu) {
        CloseConnection(slot);
        return nullptr;
    }
    if (Has(OverTls))
        menu->items.SetSecurePeer(host, port);
    int count = 0;
    {
        // The inner block ends the watch before the connection closes and before the menu is
        // returned or destroyed.
        WatchedListing watched(*menu);
        count = ReadPlainMenu(slot, *menu).count;
    }
    const bool aborted = IsAborted(slot);
    CloseConnection(slot);

    // An aborted read drops the menu even when entries had arrived, and does so without the
    // message.
    if (count > 0 && !aborted) {
        menu->title = displayName;
        return menu;
    }
    if (!aborted)
        ShowSorry("There seems to be no information in this directory");
    return nullptr;
}

} // namespace corvane
