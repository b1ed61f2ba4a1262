// The "!" request: one item's attribute blocks.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "net/item_request.h"
#include "retrieval/plus_memory.h"

#include <string>

namespace corvane {

namespace {
constexpr int kInfoLineBuffer = 512;
}

void CGopherItem::FetchItemAttributes(CGopherSetup& settings) {
    if (!Has(GopherPlus) || Has(AttributesFetched))
        return;
    const int slot = OpenItemConnection(*this, settings);
    if (slot < 0)
        return;
    if (SendRequestField(slot, selector) != SendResult::Sent ||
        SendString(slot, "\t!\r\n") != SendResult::Sent) {
        CloseConnection(slot);
        return;
    }
    const int32_t length = ReadPlusReplyHeader(slot);
    if (length == LengthPlainReply) {
        // A server that does not speak Gopher+: the item has no attributes
        // there, and no listing of that server is asked for them again.
        RememberNoAttributeListings(host, port);
        if (!IsAborted(slot))
            MarkAttributesFetched();
        CloseConnection(slot);
        return;
    }
    if (length == LengthFailure) {
        CloseConnection(slot);
        return;
    }
    char infoLine[kInfoLineBuffer];
    ReadLine(slot, infoLine, sizeof infoLine); // the item's own +INFO line
    ParseAttributeBlocks(slot, length, nullptr, nullptr);
    if (!IsAborted(slot))
        MarkAttributesFetched();
    CloseConnection(slot);
}

} // namespace corvane
