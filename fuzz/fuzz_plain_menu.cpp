// The plain listing reader on the real slot code. When the peer simply
// closes, the menu must match a straightforward model of the listing rules
// (with its own cut on a character and its own decimal reader), whatever
// pieces the bytes arrived in.
#include "fuzz_models.h"
#include "fuzz_support.h"

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/menu_readers.h"

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// Feeds the input through a slot into ReadPlainMenu and checks the field limits however the
// connection ends. If the peer closes and the upper six bits of the first byte are zero, Model
// parses the same payload independently and the two results are compared item by item, in order.
// ModelItem holds the fields as the listing gives them, with mark being the character after the
// port's tab, or 0.
struct ModelItem {
    char type;
    std::string name, selector, host;
    uint16_t port;
    char mark;
};

std::string Kept(std::string_view field, size_t limit) {
    return std::string(field.substr(0, ModelCut(field, limit)));
}

// Line by line: fields at the first three tabs, each cut to its limit; a
// line lacking fields is an info line; an unfinished last line is kept only
// up to its host at least.
std::vector<ModelItem> Model(std::string_view data) {
    std::vector<ModelItem> items;
    char lastItemType = 0;
    while (!data.empty()) {
        const size_t lf = data.find('\n');
        const bool whole = lf != std::string_view::npos;
        std::string line(data.substr(0, whole ? lf : data.size()));
        data.remove_prefix(whole ? lf + 1 : data.size());
        if (whole && !line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        size_t at = 0;
        while (fields.size() < 3) {
            // The line's first byte is its type, a tab too.
            const size_t from = at == 0 && !line.empty() ? 1 : at;
            const size_t tab = line.find('\t', from);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        fields.push_back(line.substr(at));
        // A last line the data broke off needs its host at least; without
        // the rest of its line it gets port 70.
        if (!whole && (fields.size() < 3 || (fields.size() == 3 && fields[2].empty())))
            return items;
        if (!whole && fields.size() == 3)
            fields.emplace_back();
        if (!fields[0].empty() && fields[0][0] == '.')
            return items;
        // A menu holds a bounded number of entries: one more ends it with
        // a line that says so.
        if (items.size() == static_cast<size_t>(kMenuEntryLimit)) {
            items.push_back(
                {'i', "This menu was cut after " + std::to_string(kMenuEntryLimit) + " entries", "",
                 "", 0, 0});
            return items;
        }
        if (fields.size() < 4) {
            std::string text = fields[0];
            for (size_t i = 1; i < fields.size(); ++i)
                text += " " + fields[i];
            if (!text.empty() && text[0] == '\t')
                text[0] = ' ';
            items.push_back({'i', Kept(text, kDisplayNameLimit), "", "", 0, 0});
            continue;
        }
        char type = fields[0].empty() ? '\0' : fields[0][0];
        // "+" is another server of the nearest item above (info and error
        // lines are no items).
        if (type == '+')
            type = lastItemType ? lastItemType : '+';
        else if (type != 'i' && type != '3')
            lastItemType = type;
        const std::string_view first =
            fields[0].empty() ? std::string_view() : std::string_view(fields[0]).substr(1);
        std::string rest = Kept(fields[3], kRestOfLineLimit);
        uint16_t port = 70;
        char mark = 0;
        if (whole || !rest.empty()) {
            const size_t tab = rest.find('\t');
            if (tab != std::string::npos) {
                mark = tab + 1 < rest.size() ? rest[tab + 1] : '\0';
                rest.resize(tab);
            }
            // A port outside 1-65535 names none.
            const int32_t value = ModelDecimal(rest);
            port = value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
        }
        items.push_back({type, Kept(first, kDisplayNameLimit), Kept(fields[1], kSelectorFieldLimit),
                         Kept(fields[2], kHostFieldLimit), port, mark});
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SlotFeed feed(data, size);
    if (feed.slot() < 0)
        return 0;
    CGopherMenu menu;
    const ListingResult result = ReadPlainMenu(feed.slot(), menu);
    // A cut menu ends with the line that says so, which is no entry read.
    Check(result.count + (result.cut ? 1 : 0) == menu.Count(), "count and menu disagree");
    for (const auto& item : menu.items) {
        Check(item->displayName.size() <= kDisplayNameLimit, "display name too long");
        Check(item->selector.size() <= kSelectorFieldLimit, "selector too long");
        Check(item->host.size() <= kHostFieldLimit, "host too long");
        Consume(item->displayName);
        Consume(item->selector);
        Consume(static_cast<long long>(item->port));
    }
    if (feed.ending() != SlotFeed::PeerCloses || data[0] >> 2 != 0)
        return 0;

    const std::vector<ModelItem> expected = Model(feed.payload());
    Check(menu.Count() == static_cast<int>(expected.size()), "item count differs from model");
    int i = 0;
    for (const auto& item : menu.items) {
        const ModelItem& m = expected[static_cast<size_t>(i++)];
        std::string selector = item->selector;
        if (auto* index = dynamic_cast<CGopherIndexItem*>(item);
            index && !index->searchWords.empty())
            selector += "\t" + index->searchWords;
        Check(item->type == m.type, "type differs");
        Check(item->displayName == m.name, "display name differs");
        Check(selector == m.selector, "selector differs");
        Check(item->host == m.host, "host differs");
        Check(item->port == m.port, "port differs");
        const bool plus = m.mark == '+' || m.mark == '?';
        Check(item->Has(GopherPlus) == plus, "Gopher+ mark differs");
        Check(item->Has(HasAsk) == (m.mark == '?'), "ASK mark differs");
        Check(menu.hasGopherPlusItems == 0 || menu.hasGopherPlusItems == 1, "plus flag");
    }
    return 0;
}
