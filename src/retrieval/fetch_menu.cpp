// Fetching a directory listing into a new menu.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/item_request.h"
#include "platform/desktop.h"
#include "retrieval/listing_watch.h"
#include "retrieval/menu_readers.h"
#include "retrieval/new_menu.h"
#include "retrieval/plus_memory.h"

namespace corvane {

namespace {

struct Listing {
    std::unique_ptr<CGopherMenu> menu;
    ListingResult result;
    bool connected = false;
    bool aborted = false;
};

// One request and its listing. The boxes shown are those of the connection,
// the request and the reply; the caller judges an empty listing.
Listing FetchListing(CGopherDirItem& item, CGopherSetup& settings, bool plus) {
    Listing listing;
    const int slot = OpenItemConnection(item, settings);
    if (slot < 0)
        return listing;
    listing.connected = true;
    SendRequestField(slot, item.selector);
    if (plus)
        SendString(slot, "\t$");
    if (!EndRequest(item, settings, slot))
        return listing;
    listing.menu = NewMenuFor(item);
    if (listing.menu && item.Has(OverTls))
        listing.menu->items.SetSecurePeer(item.host, item.port);
    if (listing.menu) {
        WatchedListing watched(*listing.menu);
        listing.result =
            plus ? ReadPlusMenu(slot, *listing.menu) : ReadPlainMenu(slot, *listing.menu);
    }
    listing.aborted = IsAborted(slot);
    CloseConnection(slot);
    return listing;
}

} // namespace

std::unique_ptr<CGopherMenu> CGopherItem::FetchMenu(CGopherSetup&, const std::string&,
                                                    const std::string&, bool) {
    ShowSorry("Directory Item invalid alternative view");
    return nullptr;
}

std::unique_ptr<CGopherMenu> CGopherDirItem::FetchMenu(CGopherSetup& settings, const std::string&,
                                                       const std::string&, bool forceGopherPlus) {
    // A server that once did not answer "\t$" is asked plainly from then on.
    const bool answersPlus = AnswersAttributeListings(host, port);
    const bool plus =
        answersPlus &&
        (forceGopherPlus || (Has(GopherPlus) && (settings.FetchAttributes & AttrNoPrefetch) == 0));
    Listing first = FetchListing(*this, settings, plus);
    if (!first.connected || !first.menu)
        return nullptr;
    if (first.result.plainReply)
        RememberNoAttributeListings(host, port);
    if (first.aborted)
        return nullptr;
    if (first.result.count == 0) {
        ShowSorry("There seems to be no information in this directory");
        return nullptr;
    }
    const bool refetch = !plus && answersPlus && !first.result.cut &&
                         (settings.FetchAttributes & AttrPrefetchRefetch) != 0 &&
                         first.menu->hasGopherPlusItems != 0;
    if (!refetch)
        return std::move(first.menu);

    // Once more with attributes, on a fresh connection. When that fails, the
    // listing already read is the menu; only a plain reply makes this
    // server one that is asked plainly from now on (an error reply is an
    // answer of a Gopher+ server).
    Listing second = FetchListing(*this, settings, true);
    if (second.aborted)
        return nullptr;
    if (second.menu && second.result.count > 0 && !second.result.plainReply)
        return std::move(second.menu);
    if (second.result.plainReply)
        RememberNoAttributeListings(host, port);
    return std::move(first.menu);
}

} // namespace corvane
