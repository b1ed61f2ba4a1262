// Link records and bookmark files: the loading loop over ReadLinkRecord on
// any file, then the save and load round trip, which must give the same
// items back.
#include "fuzz_support.h"

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "items/link_record.h"

#include <cstdio>
#include <cstdlib>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// The loop that loads a bookmark file.
void LoadAll(std::FILE* file, CGopherMenu& menu) {
    while (ReadLinkRecord(file, &menu)) {
    }
}

std::string FullSelector(const CGopherItem& item) {
    if (auto* index = dynamic_cast<const CGopherIndexItem*>(&item);
        index && !index->searchWords.empty())
        return item.selector + "\t" + index->searchWords;
    return item.selector;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        Fail("fmemopen failed");
    CGopherMenu loaded;
    LoadAll(file, loaded);
    std::fclose(file);
    for (const auto& item : loaded.items) {
        Check(item->displayName.size() <= kLinkLineMax, "name longer than a line");
        Check(FullSelector(*item).size() <= kLinkLineMax, "selector longer than a line");
        Check(item->host.size() <= kLinkLineMax, "host longer than a line");
    }

    // Save, then load again.
    char* saved = nullptr;
    size_t savedSize = 0;
    std::FILE* out = open_memstream(&saved, &savedSize);
    for (const auto& item : loaded.items)
        Check(item->WriteLinkRecord(out), "writing a record failed");
    std::fclose(out);
    CGopherMenu reloaded;
    if (savedSize > 0) {
        std::FILE* in = fmemopen(saved, savedSize, "rb");
        LoadAll(in, reloaded);
        std::fclose(in);
    }
    Consume(std::string_view(saved, savedSize));
    std::free(saved);

    Check(reloaded.Count() == loaded.Count(), "round trip changed the count");
    for (int i = 0; i < loaded.Count(); ++i) {
        const CGopherItem& a = *loaded.At(i);
        const CGopherItem& b = *reloaded.At(i);
        Check(a.type == b.type, "round trip changed the type");
        Check(a.displayName == b.displayName, "round trip changed the name");
        Check(FullSelector(a) == FullSelector(b), "round trip changed the selector");
        Check(a.host == b.host, "round trip changed the host");
        Check(a.port == b.port, "round trip changed the port");
        Check(a.Has(GopherPlus) == b.Has(GopherPlus), "round trip changed Gopher+");
        // The index kind never writes "?".
        if (a.type != '7')
            Check(a.Has(HasAsk) == b.Has(HasAsk), "round trip changed HasAsk");
    }
    return 0;
}
