// Placeholder until document transfer lands; delete this file then.
#include "items/gopher_item.h"
#include "platform/desktop.h"

namespace corvane {
bool CGopherItem::FetchToFile(const std::string&, int, CGopherSetup&, const std::string&) {
    ShowInternalError("FetchToFile is not built yet");
    return false;
}
} // namespace corvane
