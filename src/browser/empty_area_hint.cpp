/*
 * Supplies the text for an otherwise blank menu area: no lines while something is shown or still
 * loading, otherwise a fixed hint whose sentences are looked up in the message catalogue.
 */
#include "browser/empty_area_hint.h"

#include "platform/catalogue.h"

namespace corvane {

std::vector<std::string> EmptyAreaHint(bool linesShown, bool operationsRunning) {
    if (linesShown || operationsRunning)
        return {};
    return {
        CatalogueText("There is nothing to show here."),
        "",
        CatalogueText("Type a gopher:// address in the address field (Ctrl+L) and press Enter,"),
        CatalogueText("or choose Go Home in the Commands menu to try the home server again."),
        CatalogueText("The home server is set in Options, Gopher Set Up."),
    };
}

} // namespace corvane
