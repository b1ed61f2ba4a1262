// Fetching a directory listing into a new menu.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/item_request.h"
#include "platform/desktop.h"
#include "retrieval/menu_readers.h"
#include "retrieval/new_menu.h"

namespace corvane {

std::unique_ptr<CGopherMenu> CGopherItem::FetchMenu(CGopherSetup&, const std::string&,
                                                    const std::string&, bool) {
    ShowSorry("Directory Item invalid alternative view");
    return nullptr;
}

std::unique_ptr<CGopherMenu> CGopherDirItem::FetchMenu(CGopherSetup& settings,
                                                       const std::string& viewType,
                                                       const std::string& plusRequest,
                                                       bool forceGopherPlus) {
    const int slot = OpenItemConnection(*this, settings);
    if (slot < 0)
        return nullptr;
    SendRequestField(slot, selector);
    const bool plus =
        forceGopherPlus || (Has(GopherPlus) && (settings.FetchAttributes & AttrNoPrefetch) == 0);
    if (plus)
        SendString(slot, "\t$");
    if (!EndRequest(*this, settings, slot))
        return nullptr;

    std::unique_ptr<CGopherMenu> menu = NewMenuFor(*this);
    if (!menu) {
        CloseConnection(slot);
        return nullptr;
    }
    int count = 0;
    bool refetch = false;
    if (plus) {
        count = ReadPlusMenu(slot, *menu);
    } else {
        count = ReadPlainMenu(slot, *menu);
        refetch =
            (settings.FetchAttributes & AttrPrefetchRefetch) != 0 && menu->hasGopherPlusItems != 0;
    }
    const bool aborted = IsAborted(slot);
    CloseConnection(slot);

    if (count > 0 && !aborted) {
        if (!refetch)
            return menu;
        // Once more with attributes, on a fresh connection.
        menu.reset();
        return FetchMenu(settings, viewType, plusRequest, true);
    }
    if (!aborted)
        ShowSorry("There seems to be no information in this directory");
    return nullptr;
}

} // namespace corvane
