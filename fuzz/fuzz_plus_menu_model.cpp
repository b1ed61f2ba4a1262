// The Gopher+ listing reader against a model: the same listing read entry
// by entry into full items whose blocks are parsed into the items
// themselves. Both must give the same entries, marks, images and
// attributes, and the same result.
#include "fuzz_support.h"

#include "browser/menu_lines.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "retrieval/listing_line.h"
#include "retrieval/menu_readers.h"

#include <string>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// The listing as the items' own parser reads it, with the entry limit and
// the Cut handling of the reader left out (no input here comes near them).
ListingResult ReadModelMenu(int slot, CGopherMenu& menu) {
    ListingResult result;
    const int32_t length = ReadPlusReplyHeader(slot);
    // A plain reply gets no model of its own: ReadPlainMenu fills the menu, and only plainReply is
    // added to its result.
    if (length == LengthPlainReply) {
        result = ReadPlainMenu(slot, menu);
        result.plainReply = true;
        return result;
    }
    if (length == LengthFailure)
        return result;
    char header[512];
    // The last of the r bytes is left out of the comparison, being the colon itself: for "+INFO:"
    // r is 6 and five characters are compared. Anything else before the first colon gives a
    // listing without entries.
    const int r = ReadUntil(slot, header, sizeof header, ':');
    if (r <= 0 || std::string_view(header, static_cast<size_t>(r - 1)) != "+INFO")
        return result;
    char blank;
    ReadBytes(slot, &blank, 1);
    // The type a '+' entry takes over. Entries of type 'i' and '3' leave it alone, so the types 0,
    // i, + become 0, i, 0; a '+' with nothing before it to take over stays '+'.
    char last = 0;
    for (;;) {
        ListingLine line;
        EntryFields entry;
        if (line.Judge(line.Read(slot), ListingLine::Form::PlusEntry, entry) != LineVerdict::Entry)
            break;
        if (entry.type != '+') {
            if (entry.type != 'i' && entry.type != '3')
                last = entry.type;
        } else if (last) {
            entry.type = last;
        }
        CGopherItem* item = menu.Append(CreateItem(entry.type, entry.displayName, entry.port,
                                                   entry.host, entry.selector, entry.mark));
        if (!item)
            break;
        if (item->Has(GopherPlus))
            menu.hasGopherPlusItems = 1;
        // The blocks are read from the same slot, right after the entry line, so this must come
        // before the next line is read. NextItem means that another entry line follows; other
        // results end the loop.
        int16_t blockCount = 0;
        int16_t askCount = 0;
        const AttributeBlocksEnd parsed =
            item->ParseAttributeBlocks(slot, length, &blockCount, &askCount);
        if (askCount > 0)
            item->flags |= HasAsk;
        // One block is enough to make the entry a Gopher+ item, even if CreateItem did not make it
        // one.
        if (blockCount > 0) {
            item->MarkGopherPlus();
            menu.hasGopherPlusItems = 1;
            item->MarkAttributesFetched();
        }
        // Counted before the end is looked at, so an entry whose blocks were cut short or closed
        // the listing still counts. A line not judged an entry, or an item Append gives no pointer
        // for, does not.
        ++result.count;
        if (parsed == AttributeBlocksEnd::Cut) {
            result.cut = true;
            break;
        }
        if (parsed != AttributeBlocksEnd::NextItem)
            break;
    }
    return result;
}

std::string Image(ImageRef image) {
    return image ? image : "-";
}

// The mark goes in as its byte value, 0 to 255, whether plain char is signed or not.
std::string FieldsText(const ItemFields& f) {
    return std::string(1, f.type) + "|" + std::string(f.displayName) + "|" +
           std::string(f.selector) + "|" + std::string(f.host) + "|" + std::to_string(f.port) +
           "|" + std::to_string(static_cast<unsigned char>(f.mark));
}

// Null is allowed because Describe also passes the admin and abstract items, which an entry may
// lack.
std::string ItemText(const CGopherItem* item) {
    if (!item)
        return "none";
    return FieldsText(ItemFieldsOf(*item)) + "|" + std::to_string(item->flags) + "|" +
           Image(item->GetMarker()) + "|" + Image(item->GetMarkerPressed());
}

// Everything an item shows of itself and its attributes.
std::string Describe(const CGopherItem& item) {
    const GopherPlusAttributes& a = item.AttributesOrEmpty();
    std::string out = ItemText(&item) + "\n[" + a.adminText + "]\n[" + a.abstractText + "]\n" +
                      ItemText(a.adminItem.get()) + "\n" + ItemText(a.abstractItem.get()) + "\n";
    for (const CGopherView& v : a.views)
        out += v.viewType + "|" + v.language + "|" + v.sizeText + "|" + v.languageName + "|" +
               std::to_string(v.sizeBytes) + "\n";
    for (const CGopherAskItem& q : a.askBlock)
        out += std::to_string(q.kind) + "|" + q.prompt + "|" + q.answer + "|" + q.defaultText +
               "|" + std::to_string(q.controlId) + "\n";
    return out;
}

std::string LineText(const CGopherMenu& menu, int i) {
    const MenuLine line = LineOf(menu, i);
    return FieldsText(line.fields) + "|" + Image(line.icon) + "|" + Image(line.marker);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Reads the same bytes twice, through ReadPlusMenu and through the model. Each feed lives in its
// own block, so its slot is closed and the earlier desktop restored before the next step; the
// menus outlive both feeds and are compared afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGopherMenu menu;
    ListingResult result;
    {
        SlotFeed feed(data, size);
        if (feed.slot() < 0)
            return 0;
        result = ReadPlusMenu(feed.slot(), menu);
    }
    CGopherMenu model;
    ListingResult modelResult;
    {
        SlotFeed feed(data, size);
        // Needs no slot check: the same size already gave the first feed a slot.
        modelResult = ReadModelMenu(feed.slot(), model);
    }
    // A cut listing ends with the line that says so.
    const int cutLine = result.cut ? 1 : 0;
    Check(result.count == modelResult.count, "entry counts differ");
    Check(result.cut == modelResult.cut, "cut differs");
    Check(result.plainReply == modelResult.plainReply, "plain reply differs");
    Check(menu.Count() == model.Count() + cutLine, "menus differ in length");
    Check(menu.hasGopherPlusItems == model.hasGopherPlusItems, "Gopher+ flag differs");
    // Bounded by the model's count, which leaves out the extra last line of a cut listing.
    for (int i = 0; i < model.Count(); ++i) {
        // The lines as drawn before any item is made, then the items.
        Check(LineText(menu, i) == LineText(model, i), "line drawn differently");
        const CGopherItem* item = menu.At(i);
        Check(item != nullptr, "entry without item");
        Check(Describe(*item) == Describe(*model.At(i)), "item differs from the model");
        Check(LineText(menu, i) == LineText(model, i), "line drawn differently once made");
    }
    return 0;
}
