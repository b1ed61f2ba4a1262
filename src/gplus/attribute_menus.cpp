/*
 * Builds the Gopher+ pop-ups as plain lists of entries, has the desktop track them, and carries
 * out the admin and abstract choices. A view's command is a first id plus its position in the
 * item's views, so that subtracting the first id gives back the index that ShowAdmin and
 * ShowAbstract take.
 */
#include "gplus/attribute_menus.h"

#include "config/gopher_setup.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"

namespace corvane {

namespace {

int Track(int x, int y, const std::vector<PopupEntry>& entries) {
    Desktop* desktop = GetDesktop();
    // Without a desktop nothing can be tracked, and the result is 0.
    return desktop ? desktop->PopupMenu(x, y, entries) : 0;
}

// The entry for an admin or abstract item: one command, or a sub-menu of
// its views.
PopupEntry HeaderItemEntry(const CGopherItem& item, int firstId) {
    // The id stays 0 when the entry opens a sub-menu, since the views in it carry the ids. An item
    // without views takes firstId itself, which is index 0.
    PopupEntry entry{item.displayName, 0, {}};
    if (item.AttributesOrEmpty().views.empty())
        entry.id = firstId;
    else
        entry.submenu = ViewEntries(item, firstId);
    return entry;
}

void OpenHeaderItem(const std::shared_ptr<CGopherItem>& item, CGopherSetup& settings, int index) {
    // Indexes 0 to 19 pass, the same range ViewEntries gives ids for.
    if (!item || index < 0 || index >= static_cast<int>(kMenuViewLimit))
        return;
    // A menu coming back has no window to go to from here.
    item->OpenItem(settings, index);
}

} // namespace

// An empty language name leaves two blanks after the tab: "text/plain\t  <12K>".
std::string ViewEntryText(const CGopherView& view) {
    return view.viewType + "\t " + view.languageName + " " + view.sizeText;
}

std::vector<PopupEntry> ViewEntries(const CGopherItem& item, int firstId) {
    std::vector<PopupEntry> entries;
    // Stopping at the limit keeps the ids within firstId to firstId + 19, clear of what lies
    // beyond that range.
    const std::vector<CGopherView>& views = item.AttributesOrEmpty().views;
    for (size_t i = 0; i < views.size() && i < kMenuViewLimit; ++i)
        entries.push_back({ViewEntryText(views[i]), firstId + static_cast<int>(i), {}});
    return entries;
}

std::vector<PopupEntry> AttributeMenuEntries(const CGopherItem& item) {
    const GopherPlusAttributes& a = item.AttributesOrEmpty();
    std::vector<PopupEntry> entries;
    entries.push_back({CatalogueKey("Info"), kCommandInfo, {}});
    // Text and item are tested apart, so an item that has both gets two entries.
    if (!a.adminText.empty())
        entries.push_back({CatalogueKey("Admin"), kCommandAdminText, {}});
    if (a.adminItem)
        entries.push_back(HeaderItemEntry(*a.adminItem, kCommandFirstAdminView));
    if (!a.abstractText.empty())
        entries.push_back({CatalogueKey("Abstract"), kCommandAbstractText, {}});
    if (a.abstractItem)
        entries.push_back(HeaderItemEntry(*a.abstractItem, kCommandFirstAbstractView));
    entries.push_back({CatalogueKey("Copy URL"), kCommandCopyUrl, {}});
    return entries;
}

std::vector<PopupEntry> FetchMenuEntries() {
    return {{CatalogueKey("Fetch Attributes"), kCommandFetchAttributes, {}}};
}

int CGopherItem::ShowAttributeMenu(int x, int y) {
    return Track(x, y, AttributeMenuEntries(*this));
}

// Once the attributes are fetched, an item without views gives an empty list and not the fetch
// command.
int CGopherItem::ShowMarkerMenu(int x, int y) {
    return Has(AttributesFetched) ? ShowViewMenu(x, y) : ShowFetchMenu(x, y);
}

int CGopherItem::ShowFetchMenu(int x, int y) {
    return Track(x, y, FetchMenuEntries());
}

int CGopherItem::ShowViewMenu(int x, int y) {
    return Track(x, y, ViewEntries(*this, kCommandFirstView));
}

// Index -1 asks for the text and does nothing when there is none; from 0 up it is a view of the
// admin item.
void CGopherItem::ShowAdmin(CGopherSetup& settings, int index) {
    if (index == -1) {
        if (!AttributesOrEmpty().adminText.empty())
            ShowInformation(AttributesOrEmpty().adminText);
        return;
    }
    OpenHeaderItem(AttributesOrEmpty().adminItem, settings, index);
}

void CGopherItem::ShowAbstract(CGopherSetup& settings, int index) {
    if (index == -1) {
        if (!AttributesOrEmpty().abstractText.empty())
            ShowInformation(AttributesOrEmpty().abstractText);
        return;
    }
    OpenHeaderItem(AttributesOrEmpty().abstractItem, settings, index);
}

} // namespace corvane
