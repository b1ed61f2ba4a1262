// Follows the byte count slot 0 reports for its present connection.
#pragma once

#include "net/connection_table.h"

#include <cstdint>

namespace corvane::test {

class SlotByteCounter : public SlotObserver {
public:
    void OnSlotChanged(int slot, SlotState, SlotState after) override {
        if (slot != 0)
            return;
        if (after == Receiving)
            count = GetSlotInfo(0).receivedCount;
        else if (after == Idle)
            count = 0;
    }
    uint32_t count = 0;
};

} // namespace corvane::test
