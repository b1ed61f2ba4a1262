// Placeholder until menu retrieval lands; delete this file then.
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/desktop.h"

namespace corvane {
// The base version makes no connection and ignores its arguments: it shows a box and returns null,
// which is what an item type without a FetchMenu of its own gives its caller.
std::unique_ptr<CGopherMenu> CGopherItem::FetchMenu(CGopherSetup&, const std::string&,
                                                    const std::string&, bool) {
    ShowSorry("Directory Item invalid alternative view");
    return nullptr;
}
// Directory items get an internal error box instead of the "Sorry" one, and again a null menu, so
// callers must be ready for a null result here too.
std::unique_ptr<CGopherMenu> CGopherDirItem::FetchMenu(CGopherSetup&, const std::string&,
                                                       const std::string&, bool) {
    ShowInternalError("FetchMenu is not built yet");
    return nullptr;
}
std::unique_ptr<CGopherMenu> CGopherItem::SearchIndex(CGopherSetup&, const std::string&,
                                                      const std::string&) {
    ShowSorry("Index item invalid alternative view");
    return nullptr;
}
std::unique_ptr<CGopherMenu> CGopherIndexItem::SearchIndex(CGopherSetup&, const std::string&,
                                                           const std::string&) {
    ShowInternalError("SearchIndex is not built yet");
    return nullptr;
}
} // namespace corvane
