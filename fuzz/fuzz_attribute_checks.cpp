// Invariants of an item after its attribute blocks were read, shared by the
// listing and single-item targets.
#include "fuzz_support.h"

#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_item.h"

#include <set>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// Checks what parsing left in an item, then lays out its questions and checks that dialog too.
// CheckAttributes is the entry point and hands the ask block to CheckLayout by value, so the
// control ids the layout assigns land in a copy and the item keeps its -1 ids. Any layout result
// is accepted, but only a Ready one has its geometry and ids examined.
void CheckLayout(AskBlock block) {
    const AskLayout layout = LayOutAskDialog(block);
    Consume(static_cast<long long>(layout.result));
    if (layout.result != AskLayout::Ready)
        return;
    const RuntimeDialog& d = layout.dialog;
    Check(d.height > 0 && d.height <= kAskDialogMaxHeight, "dialog height");
    std::set<int> ids;
    for (const DialogControl& c : d.controls) {
        Check(c.x >= 0 && c.x + c.width <= d.width, "control outside the dialog width");
        Check(c.y >= 0 && c.y + c.height <= d.height, "control outside the dialog height");
        if (c.id != -1)
            Check(ids.insert(c.id).second, "control id used twice");
        Consume(c.text);
    }
    for (const CGopherAskItem& q : block) {
        // Notes need no control, and a choose question may be left at -1; any other question must
        // point at a control in the dialog.
        if (q.kind == AskNote || (q.kind == AskChoose && q.controlId == -1))
            continue;
        Check(ids.count(q.controlId) == 1, "question without its control");
    }
}

} // namespace

void CheckAttributes(const CGopherItem& item, bool weigh) {
    const GopherPlusAttributes& a = item.AttributesOrEmpty();
    for (const CGopherView& view : a.views) {
        Check(view.sizeBytes >= 0, "negative view size");
        Check(view.viewType.find_first_of(" \t") == std::string::npos, "blank in view type");
        Consume(view.languageName);
    }
    for (const CGopherAskItem& q : a.askBlock) {
        // 6 and 7 lie inside the range of kinds but are not accepted, so the bounds alone would
        // not do.
        Check(q.kind >= AskAsk && q.kind <= AskAskL && q.kind != 6 && q.kind != 7,
              "question of no kind kept");
        Check(q.controlId == -1, "question laid out while parsing");
    }
    Check((item.marker == nullptr) == (item.markerPressed == nullptr), "marker pair");
    // Without AttributesFetched the flag and the list are not compared.
    if (item.Has(AttributesFetched))
        Check(item.Has(HasViews) == !a.views.empty(), "HasViews disagrees with views");
    for (const PopupEntry& e : AttributeMenuEntries(item))
        Consume(e.text);
    const std::vector<PopupEntry> views = ViewEntries(item, kCommandFirstView);
    Check(views.size() <= kMenuViewLimit, "view menu too long");
    for (const PopupEntry& e : views)
        Consume(e.text);
    Consume(a.adminText);
    Consume(a.abstractText);
    if (a.adminItem)
        Consume(a.adminItem->selector);
    if (a.abstractItem)
        Consume(a.abstractItem->host);
    CheckLayout(a.askBlock);
    // The item is const, so the choice runs on a clone. The limit of four views bounds the cost of
    // one input.
    if (weigh && a.views.size() <= 4) {
        // The weights come from the shipped default settings, read per view.
        std::unique_ptr<CGopherItem> copy = item.Clone();
        const int best = copy->ChooseBestView();
        // -1 is a permitted result, and the only one when there are no views: best must then be
        // below 0.
        Check(best >= -1 && best < static_cast<int>(a.views.size()), "best view out of range");
    }
}
