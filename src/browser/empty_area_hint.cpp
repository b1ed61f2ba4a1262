#include "browser/empty_area_hint.h"

namespace corvane {

std::vector<std::string> EmptyAreaHint(bool linesShown, bool operationsRunning) {
    if (linesShown || operationsRunning)
        return {};
    return {
        "There is nothing to show here.",
        "",
        "Type a gopher:// address in the address field (Ctrl+L) and press Enter,",
        "or choose Go Home in the Commands menu to try the home server again.",
        "The home server is set in Options, Gopher Set Up.",
    };
}

} // namespace corvane
