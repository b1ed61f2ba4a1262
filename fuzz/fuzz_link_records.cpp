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

// Writes every record of `from` as a bookmark file does, then loads the
// bytes into `to`.
void SaveAndLoad(const CGopherMenu& from, CGopherMenu& to) {
    char* saved = nullptr;
    size_t savedSize = 0;
    std::FILE* out = open_memstream(&saved, &savedSize);
    for (const auto& item : from.items)
        Check(item->WriteLinkRecord(out), "writing a record failed");
    std::fclose(out);
    if (savedSize > 0) {
        std::FILE* in = fmemopen(saved, savedSize, "rb");
        LoadAll(in, to);
        std::fclose(in);
    }
    Consume(std::string_view(saved, savedSize));
    std::free(saved);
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

    CGopherMenu reloaded;
    SaveAndLoad(loaded, reloaded);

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

    // Any bytes as the fields of an item (a server's listing may hold CR and
    // LF anywhere): written, the record stays one record and the one after
    // it keeps its host and port.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t third = text.size() / 3;
    CGopherMenu built;
    CreateItem('1', std::string(text.substr(0, third)), 70, std::string(text.substr(third, third)),
               std::string(text.substr(2 * third)), '\0', &built);
    CreateItem('0', "After", 7071, "after.example", "/after", '\0', &built);
    CGopherMenu back;
    SaveAndLoad(built, back);
    Check(back.Count() == 2, "a record's fields made more or fewer records");
    if (back.Count() == 2)
        Check(back.At(1)->host == "after.example" && back.At(1)->port == 7071,
              "a record's fields moved the next one");
    return 0;
}
