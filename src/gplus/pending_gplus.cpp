// Placeholder until the Gopher+ operations land; delete this file then.
#include "items/gopher_item.h"
#include "platform/desktop.h"

namespace corvane {
void CGopherItem::ShowAdmin(CGopherSetup&, int) {
    ShowInternalError("not built yet");
}
void CGopherItem::ShowAbstract(CGopherSetup&, int) {
    ShowInternalError("not built yet");
}
bool CGopherItem::PrepareAsk(CGopherSetup&) {
    ShowInternalError("not built yet");
    // False tells the caller that no form was prepared.
    return false;
}
bool CGopherItem::SendAskData(CGopherSetup&, int) {
    ShowInternalError("not built yet");
    return false;
}
int CGopherItem::ShowMarkerMenu(int, int) {
    // 0 is the id for nothing chosen, so the caller gets no command to run.
    return 0;
}
int CGopherItem::ShowAttributeMenu(int, int) {
    return 0;
}
int CGopherItem::ShowFetchMenu(int, int) {
    return 0;
}
int CGopherItem::ShowViewMenu(int, int) {
    return 0;
}
int CGopherItem::ChooseBestView() {
    // -1 is the answer for an item without a usable view.
    return -1;
}
void CGopherItem::FetchItemAttributes(CGopherSetup&) {
    // No flag is set here, so AttributesFetched stays as it was.
    ShowInternalError("not built yet");
}
int16_t CGopherItem::ParseAttributeBlocks(int, int32_t, int16_t*, int16_t*) {
    // Neither count is written, and the result differs from kAttributesCut, which is -3.
    return -1;
}
} // namespace corvane
