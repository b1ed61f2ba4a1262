// A single item's attribute reply ("selector\t!"), read on the real slot
// code in the steps FetchItemAttributes takes once it is connected.
#include "fuzz_support.h"

#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"

using namespace corvane;
using namespace corvane::fuzz;

// fuzz_attribute_checks.cpp; `weigh` also runs the view choice.
void CheckAttributes(const CGopherItem& item, bool weigh);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SlotFeed feed(data, size);
    if (feed.slot() < 0)
        return 0;
    const int slot = feed.slot();
    CGopherDocItem item('0', "Paper", 70, "127.0.0.1", "/paper");
    item.MarkGopherPlus();
    const int32_t length = ReadPlusReplyHeader(slot);
    Check(length >= 0 || length == LengthFailure || length == LengthDotTerminated ||
              length == LengthToClose || length == LengthPlainReply,
          "reply length out of range");
    // A plain reply holds no attributes, as for the "!" request.
    if (length != LengthFailure && length != LengthPlainReply) {
        char infoLine[512];
        ReadLine(slot, infoLine, sizeof infoLine);
        const AttributeBlocksEnd result = item.ParseAttributeBlocks(slot, length, nullptr, nullptr);
        Check(result == AttributeBlocksEnd::ReplyEnded || result == AttributeBlocksEnd::Failed ||
                  result == AttributeBlocksEnd::NextItem || result == AttributeBlocksEnd::Cut,
              "parse result");
        if (!IsAborted(slot))
            item.MarkAttributesFetched();
    }
    CheckAttributes(item, true);
    return 0;
}
