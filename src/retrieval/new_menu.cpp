/*
 * Catches only std::bad_alloc while the menu is built from the item; any other exception passes to
 * the caller.
 */
#include "retrieval/new_menu.h"

#include "platform/desktop.h"

#include <new>

namespace corvane {

std::unique_ptr<CGopherMenu> NewMenuFor(const CGopherItem& item) {
    try {
        return std::make_unique<CGopherMenu>(item);
    } catch (const std::bad_alloc&) {
        ShowInternalError("Could not create new Menu");
        return nullptr;
    }
}

} // namespace corvane
