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

std::string OneLine(const std::string& field) {
    return field.substr(0, field.find_first_of("\r\n"));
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
    // LF anywhere, and any type byte): written, the record stays one record
    // and comes back with its type, mark and port, its fields cut at their
    // first line end; the one after it keeps its host and port. Bytes 0-3
    // give the type, the port and the mark.
    if (size < 4)
        return 0;
    const char type = static_cast<char>(data[0]);
    const auto port = static_cast<uint16_t>(data[1] << 8 | data[2]);
    const char mark = "\0+?"[data[3] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const size_t third = text.size() / 3;
    CGopherMenu built;
    CreateItem(type, text.substr(0, third), port, text.substr(third, third), text.substr(2 * third),
               mark, &built);
    CreateItem('0', "After", 7071, "after.example", "/after", '\0', &built);
    CGopherMenu back;
    SaveAndLoad(built, back);
    Check(back.Count() == 2, "a record's fields made more or fewer records");
    if (back.Count() != 2)
        return 0;
    const CGopherItem& item = *built.At(0);
    const CGopherItem& read = *back.At(0);
    Check(read.type == type, "a type byte changed");
    Check(read.port == port, "a port changed");
    Check(read.Has(GopherPlus) == item.Has(GopherPlus), "the Gopher+ mark changed");
    if (type != '7')
        Check(read.Has(HasAsk) == item.Has(HasAsk), "the ask mark changed");
    // Fields too long for a line lose their ends; those are left to the checks above.
    const size_t room = kLinkLineMax - 7;
    if (OneLine(item.displayName).size() > room || OneLine(item.host).size() > room ||
        FullSelector(item).size() > room)
        return 0;
    Check(read.displayName == OneLine(item.displayName), "a name is not its first line");
    // "+" is the record's word for the local host.
    const std::string host = OneLine(item.host);
    Check(read.host == (host == "+" ? "localhost" : host), "a host is not its first line");
    std::string selector = OneLine(item.selector);
    if (const auto* index = dynamic_cast<const CGopherIndexItem*>(&item))
        if (!OneLine(index->searchWords).empty())
            selector += "\t" + OneLine(index->searchWords);
    Check(FullSelector(read) == selector, "a selector is not its first line");
    Check(back.At(1)->host == "after.example" && back.At(1)->port == 7071,
          "a record's fields moved the next one");
    return 0;
}
