// Shared set-up of the connection tests: a scripted desktop, a recorder of
// slot changes, and every slot closed again afterwards.
#pragma once

#include "net/connection_table.h"
#include "support/scripted_desktop.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace corvane::test {

struct SlotChange {
    int slot;
    SlotState before;
    SlotState after;
    bool operator==(const SlotChange&) const = default;
};

class SlotRecorder : public SlotObserver {
public:
    void OnSlotChanged(int slot, SlotState before, SlotState after) override {
        changes.push_back({slot, before, after});
        if (after == Receiving)
            counts.push_back(GetSlotInfo(slot).receivedCount);
    }
    std::vector<SlotChange> changes;
    std::vector<uint32_t> counts; // receivedCount at each Receiving
};

class NetTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetSlotObserver(nullptr);
        ClosingDown = false;
        for (int slot = 0; slot < kSlotCount; ++slot)
            CloseConnection(slot);
    }
    // Opens a connection to 127.0.0.1 on `port`.
    int Open(uint16_t port) { return OpenConnection("127.0.0.1", "test item", port, 1); }

    ScriptedDesktop desktop;
};

} // namespace corvane::test
