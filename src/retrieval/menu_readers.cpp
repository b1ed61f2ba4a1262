#include "retrieval/menu_readers.h"

#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/desktop.h"

#include <string>

namespace corvane {

namespace {

constexpr int kPlusHeaderBuffer = 512;

// Type "+" is another server for the item above: it takes the type of the
// nearest item above that is not "+" (kept as "+" when there is none). Info
// and error lines are text, not items: they are passed over.
class RedundantServers {
public:
    char TypeOf(char type) {
        if (type != '+') {
            if (type != 'i' && type != '3')
                last_ = type;
            return type;
        }
        return last_ ? last_ : type;
    }

private:
    char last_ = 0;
};

// One Gopher+ entry from the rest of the current line, as its own item.
std::unique_ptr<CGopherItem> ReadEntry(int slot, ListingLine::Form form,
                                       RedundantServers* redundant = nullptr) {
    ListingLine line;
    EntryFields entry;
    if (line.Judge(line.Read(slot), form, entry) != LineVerdict::Entry)
        return nullptr;
    if (redundant)
        entry.type = redundant->TypeOf(entry.type);
    return CreateItem(entry.type, entry.displayName, entry.port, entry.host, entry.selector,
                      entry.mark);
}

// Ends a menu cut after `count` entries with a text line that says so,
// and tells the user without holding the menu back.
void ReportMenuCut(CGopherMenu& menu, int count) {
    const std::string text = "This menu was cut after " + std::to_string(count) + " entries";
    menu.AppendFields({'i', text, "", "", 0, 0});
    ShowSorryNote(text);
}

} // namespace

ListingResult ReadPlainMenu(int slot, CGopherMenu& menu) {
    ListingResult result;
    ListingLine line(true);
    EntryFields entry;
    RedundantServers redundant;
    for (;;) {
        LineEnd end;
        if (line.ReadListingEntry(slot, entry, end) != LineVerdict::Entry)
            return result;
        entry.type = redundant.TypeOf(entry.type);
        if (result.count == kMenuEntryLimit) {
            ReportMenuCut(menu, result.count);
            result.cut = true;
            return result;
        }
        if (!menu.AppendFields(entry))
            return result;
        if (entry.mark == '+' || entry.mark == '?')
            menu.hasGopherPlusItems = 1;
        ++result.count;
        if (end != LineEnd::LineFeed)
            return result;
    }
}

std::unique_ptr<CGopherItem> ReadMenuEntry(int slot) {
    return ReadEntry(slot, ListingLine::Form::HeaderItem);
}

ListingResult ReadPlusMenu(int slot, CGopherMenu& menu) {
    const int32_t length = ReadPlusReplyHeader(slot);
    // A server without Gopher+ answered with its plain listing.
    if (length == LengthPlainReply) {
        ListingResult result = ReadPlainMenu(slot, menu);
        result.plainReply = true;
        return result;
    }
    ListingResult result;
    if (length == LengthFailure)
        return result;
    char header[kPlusHeaderBuffer];
    const int r = ReadUntil(slot, header, sizeof header, ':');
    if (r <= 0 || std::string_view(header, static_cast<size_t>(r - 1)) != "+INFO") {
        // An abort is the user's own doing: no box for it.
        if (!(r < 0 && IsAborted(slot)))
            ShowSorry("Badly formed Gopher Item in Directory");
        return result;
    }
    char blank;
    ReadBytes(slot, &blank, 1);

    RedundantServers redundant;
    for (;;) {
        std::unique_ptr<CGopherItem> entry =
            ReadEntry(slot, ListingLine::Form::PlusEntry, &redundant);
        if (!entry)
            break;
        if (result.count == kMenuEntryLimit) {
            ReportMenuCut(menu, result.count);
            result.cut = true;
            break;
        }
        if (entry->Has(GopherPlus))
            menu.hasGopherPlusItems = 1;
        CGopherItem* item = menu.Append(std::move(entry));
        if (!item)
            break;
        int16_t blockCount = 0;
        int16_t askCount = 0;
        const AttributeBlocksEnd parsed =
            item->ParseAttributeBlocks(slot, length, &blockCount, &askCount);
        if (askCount > 0)
            item->flags |= HasAsk;
        if (blockCount > 0) {
            item->MarkGopherPlus();
            menu.hasGopherPlusItems = 1;
            item->MarkAttributesFetched();
        }
        ++result.count;
        if (parsed == AttributeBlocksEnd::Cut) {
            ReportMenuCut(menu, result.count);
            result.cut = true;
            break;
        }
        if (parsed != AttributeBlocksEnd::NextItem)
            break;
    }
    return result;
}

} // namespace corvane
