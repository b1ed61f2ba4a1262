// The plain listing reader on the real slot code. When the peer simply
// closes, the menu must match a straightforward model of the listing rules,
// whatever pieces the bytes arrived in.
#include "fuzz_support.h"

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/decimal.h"
#include "retrieval/menu_readers.h"

#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

struct ModelItem {
    char type;
    std::string name, selector, host;
    uint16_t port;
    char mark;
};

// The slot readers over a string: the result counting of ReadLine/ReadField.
struct ModelStream {
    std::string_view data;
    size_t pos = 0;
    int Read(char delimiter, bool keep, int size, std::string& out) {
        out.clear();
        int count = 1;
        while (count < size) {
            if (pos == data.size()) {
                if (count == 1)
                    return 0;
                return count;
            }
            char c = data[pos++];
            if (c == delimiter) {
                if (keep)
                    out += c;
                return count;
            }
            out += c;
            ++count;
        }
        return count;
    }
};

// 0 for a broken listing, otherwise the items.
std::vector<ModelItem> Model(std::string_view data, bool& broken) {
    ModelStream s{data};
    std::vector<ModelItem> items;
    broken = false;
    std::string first, selector, host, rest;
    for (;;) {
        if (s.Read('\t', false, kDisplayFieldBuffer, first) <= 0)
            return items;
        char type = first.empty() ? '\0' : first[0];
        if (type == '.')
            return items;
        std::string name = first.empty() ? std::string() : first.substr(1, kDisplayNameLimit);
        if (s.Read('\t', false, kSelectorFieldBuffer, selector) <= 0 ||
            s.Read('\t', false, kHostFieldBuffer, host) <= 0) {
            broken = true;
            return items;
        }
        uint16_t port = 70;
        char mark = 0;
        if (s.Read('\n', true, kRestOfLineBuffer, rest) > 0) {
            size_t tab = rest.find('\t');
            if (tab != std::string::npos) {
                mark = tab + 1 < rest.size() ? rest[tab + 1] : '\0';
                rest.resize(tab);
            }
            port = static_cast<uint16_t>(ParseDecimal16(rest));
        }
        items.push_back({type, name, selector, host, port, mark});
    }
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
    const int count = ReadPlainMenu(feed.slot(), menu);
    Check(count == 0 || count == menu.Count(), "count and menu disagree");
    for (const auto& item : menu.items) {
        Check(item->displayName.size() <= kDisplayNameLimit, "display name too long");
        Check(item->selector.size() < kSelectorFieldBuffer, "selector too long");
        Check(item->host.size() < kHostFieldBuffer, "host too long");
        Consume(item->displayName);
        Consume(item->selector);
        Consume(static_cast<long long>(item->port));
    }
    if (feed.ending() != SlotFeed::PeerCloses || data[0] >> 2 != 0)
        return 0;

    bool broken = false;
    const std::vector<ModelItem> expected = Model(feed.payload(), broken);
    Check(count == (broken ? 0 : static_cast<int>(expected.size())), "count differs from model");
    Check(menu.Count() == static_cast<int>(expected.size()), "item count differs from model");
    int i = 0;
    for (const auto& item : menu.items) {
        const ModelItem& m = expected[static_cast<size_t>(i++)];
        std::string selector = item->selector;
        if (auto* index = dynamic_cast<CGopherIndexItem*>(item.get());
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
