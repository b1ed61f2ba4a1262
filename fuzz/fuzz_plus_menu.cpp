// The Gopher+ listing reader (reply line, "+INFO" entries and every item's
// attribute blocks) on the real slot code, followed by what the window does
// with the items: pop-up menus, the ASK layout, the view choice, clones.
#include "fuzz_support.h"

#include "gplus/ask_dialog_layout.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/menu_readers.h"

using namespace corvane;
using namespace corvane::fuzz;

// fuzz_attribute_checks.cpp; `weigh` also runs the view choice.
void CheckAttributes(const CGopherItem& item, bool weigh);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SlotFeed feed(data, size);
    if (feed.slot() < 0)
        return 0;
    CGopherMenu menu;
    const int count = ReadPlusMenu(feed.slot(), menu).count;
    Check(count == menu.Count(), "count and menu disagree");
    for (const auto& item : menu.items) {
        CheckAttributes(*item, false);
        if (item->Has(HasAsk))
            Check(item->Has(GopherPlus), "ASK item without Gopher+");
        const GopherPlusAttributes& a = item->AttributesOrEmpty();
        if (!a.askBlock.empty())
            Check(item->Has(HasAsk), "questions without HasAsk");
        const std::unique_ptr<CGopherItem> clone = item->Clone();
        Check(clone && clone->IsSameItem(*item), "clone differs");
        Check(clone->AttributesOrEmpty().views.size() == a.views.size(), "clone lost views");
        Check(clone->AttributesOrEmpty().askBlock.size() == a.askBlock.size(),
              "clone lost questions");
    }
    return 0;
}
