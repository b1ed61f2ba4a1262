#include "retrieval/menu_readers.h"

#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/decimal.h"
#include "platform/desktop.h"

#include <string_view>

namespace corvane {

namespace {

constexpr int kPlusHeaderBuffer = 512;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The bytes a ReadField result stored (its tab already replaced).
std::string_view FieldText(const char* buffer, int result) {
    return {buffer, static_cast<size_t>(result - 1)};
}

// The bytes a ReadLine result stored, its line feed included.
std::string_view LineText(const char* buffer, int result) {
    size_t n = static_cast<size_t>(result - 1);
    if (buffer[n] == '\n')
        ++n;
    return {buffer, n};
}

// The fields of one listing line; the texts point into the field buffers,
// so an item's strings are the only copies made.
struct Entry {
    char type = 0;
    std::string_view displayName;
    std::string_view selector;
    std::string_view host;
    uint16_t port = 70;
    char mark = 0;
    char display[kDisplayFieldBuffer];
    char selectorField[kSelectorFieldBuffer];
    char hostField[kHostFieldBuffer];
    char rest[kRestOfLineBuffer];
};

enum class EntryResult { Read, EndOfListing, Broken };

// Fields 1 to 3 and the rest of the line. `skipSpace` drops white space
// before the type character, and then an empty first field ends the listing.
EntryResult ReadEntry(int slot, bool skipSpace, Entry& entry) {
    entry.port = 70;
    entry.mark = 0;
    int r = ReadField(slot, entry.display, sizeof entry.display);
    if (r <= 0)
        return EntryResult::EndOfListing;
    std::string_view first = FieldText(entry.display, r);
    if (skipSpace) {
        while (!first.empty() && IsSpace(first.front()))
            first.remove_prefix(1);
        if (first.empty())
            return EntryResult::EndOfListing;
    }
    // An empty field leaves the terminator as the type, as the buffer holds it.
    entry.type = first.empty() ? '\0' : first.front();
    if (entry.type == '.')
        return EntryResult::EndOfListing;
    if (!first.empty())
        first.remove_prefix(1);
    entry.displayName = first.substr(0, kDisplayNameLimit);

    r = ReadField(slot, entry.selectorField, sizeof entry.selectorField);
    if (r <= 0)
        return EntryResult::Broken;
    entry.selector = FieldText(entry.selectorField, r);

    r = ReadField(slot, entry.hostField, sizeof entry.hostField);
    if (r <= 0)
        return EntryResult::Broken;
    entry.host = FieldText(entry.hostField, r);

    r = ReadLine(slot, entry.rest, sizeof entry.rest);
    if (r <= 0)
        return EntryResult::Read; // port 70, no mark
    std::string_view text = LineText(entry.rest, r);
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos) {
        // The byte after the tab; the terminator when the tab ends the text.
        entry.mark = entry.rest[tab + 1];
        text = text.substr(0, tab);
    }
    entry.port = static_cast<uint16_t>(ParseDecimal16(text));
    return EntryResult::Read;
}

CGopherItem* AddToMenu(const Entry& e, CGopherMenu& menu) {
    CGopherItem* item =
        CreateItem(e.type, e.displayName, e.port, e.host, e.selector, e.mark, &menu);
    if (item && item->Has(GopherPlus))
        menu.hasGopherPlusItems = 1;
    return item;
}

} // namespace

int ReadPlainMenu(int slot, CGopherMenu& menu) {
    int count = 0;
    Entry entry;
    for (;;) {
        switch (ReadEntry(slot, false, entry)) {
        case EntryResult::EndOfListing:
            return count;
        case EntryResult::Broken:
            return 0;
        case EntryResult::Read:
            break;
        }
        AddToMenu(entry, menu);
        ++count;
    }
}

CGopherItem* ReadMenuEntry(int slot, CGopherMenu& menu) {
    Entry entry;
    if (ReadEntry(slot, true, entry) != EntryResult::Read)
        return nullptr;
    return AddToMenu(entry, menu);
}

std::unique_ptr<CGopherItem> ReadMenuEntry(int slot) {
    Entry entry;
    if (ReadEntry(slot, true, entry) != EntryResult::Read)
        return nullptr;
    return CreateItem(entry.type, entry.displayName, entry.port, entry.host, entry.selector,
                      entry.mark);
}

int ReadPlusMenu(int slot, CGopherMenu& menu) {
    const int32_t length = ReadPlusReplyHeader(slot);
    if (length == LengthFailure)
        return 0;
    // A server without Gopher+ answered with its plain listing.
    if (length == LengthPlainReply)
        return ReadPlainMenu(slot, menu);
    char header[kPlusHeaderBuffer];
    const int r = ReadUntil(slot, header, sizeof header, ':');
    if (r <= 0 || FieldText(header, r) != "+INFO") {
        // An abort is the user's own doing: no box for it.
        if (!(r < 0 && IsAborted(slot)))
            ShowSorry("Badly formed Gopher Item in Directory");
        return 0;
    }
    char blank;
    ReadBytes(slot, &blank, 1);

    int count = 0;
    for (;;) {
        CGopherItem* item = ReadMenuEntry(slot, menu);
        if (!item)
            break;
        int16_t blockCount = 0;
        int16_t askCount = 0;
        const int16_t result = item->ParseAttributeBlocks(slot, length, &blockCount, &askCount);
        if (askCount > 0)
            item->flags |= HasAsk;
        if (blockCount > 0) {
            item->MarkGopherPlus();
            menu.hasGopherPlusItems = 1;
            item->MarkAttributesFetched();
        }
        ++count;
        if (result != -2)
            break;
    }
    return count;
}

} // namespace corvane
