// Placeholder until opening items lands; delete this file then.
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/desktop.h"

namespace corvane {
std::unique_ptr<CGopherMenu> CGopherItem::OpenItem(CGopherSetup&, int) {
    ShowInternalError("OpenItem is not built yet");
    return nullptr;
}
void CGopherItem::OpenCso(const std::string&, const std::string&, CGopherSetup&) {}
void CGopherItem::OpenTelnet(const std::string&, const std::string&, CGopherSetup&) {}
void CGopherItem::OpenTn3270(const std::string&, const std::string&, CGopherSetup&) {}
} // namespace corvane
