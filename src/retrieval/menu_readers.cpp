#include "retrieval/menu_readers.h"

#include "gplus/menu_attributes.h"
#include "items/small_bytes.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/catalogue.h"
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

// The fields of a Gopher+ entry, copied out of the receive buffer so that
// its attribute blocks can be read after it.
class EntryCopy {
public:
    void Take(const EntryFields& entry) {
        fields_ = entry;
        const size_t name = entry.displayName.size();
        const size_t selector = entry.selector.size();
        strings_.resize(name + selector + entry.host.size());
        char* to = strings_.data();
        CopyBytes(to, entry.displayName.data(), name);
        CopyBytes(to + name, entry.selector.data(), selector);
        CopyBytes(to + name + selector, entry.host.data(), entry.host.size());
        const std::string_view kept = strings_;
        fields_.displayName = kept.substr(0, name);
        fields_.selector = kept.substr(name, selector);
        fields_.host = kept.substr(name + selector);
    }
    const ItemFields& Fields() const { return fields_; }

private:
    ItemFields fields_;
    // The display name, selector and host, one after another.
    std::string strings_;
};

// One Gopher+ entry from the rest of the current line; false when there is none.
bool ReadPlusEntry(int slot, RedundantServers& redundant, EntryCopy& copy) {
    ListingLine line;
    EntryFields entry;
    if (line.Judge(line.Read(slot), ListingLine::Form::PlusEntry, entry) != LineVerdict::Entry)
        return false;
    entry.type = redundant.TypeOf(entry.type);
    copy.Take(entry);
    return true;
}

// Ends a menu cut after `count` entries with a text line that says so,
// and tells the user without holding the menu back.
void ReportMenuCut(CGopherMenu& menu, int count) {
    const std::string text =
        CatalogueFormat("This menu was cut after %1 entries", {std::to_string(count)});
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
    EntryCopy entry;
    MenuAttributeSink attributes(menu.items);
    for (;;) {
        if (!ReadPlusEntry(slot, redundant, entry))
            break;
        if (result.count == kMenuEntryLimit) {
            ReportMenuCut(menu, result.count);
            result.cut = true;
            break;
        }
        ItemFields fields = entry.Fields();
        if (fields.mark == '+' || fields.mark == '?')
            menu.hasGopherPlusItems = 1;
        attributes.Clear();
        int16_t blockCount = 0;
        int16_t askCount = 0;
        const AttributeBlocksEnd parsed =
            ReadAttributeBlocks(slot, length, attributes, &blockCount, &askCount);
        bool added = false;
        if (blockCount > 0) {
            // Its blocks make the entry a Gopher+ item, and its questions an ASK item.
            fields.mark = fields.mark == '?' || askCount > 0 ? '?' : '+';
            menu.hasGopherPlusItems = 1;
            added =
                menu.AppendWithAttributes(fields, attributes.Finish(), attributes.ViewCount() > 0);
        } else {
            added = menu.AppendFields(fields);
        }
        if (!added)
            break;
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
