// Shared set-up of the retrieval tests: a fresh settings directory, a
// scripted desktop, and the menus rendered as one text line per item.
#pragma once

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "retrieval/plus_memory.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/slot_byte_counter.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

// "type|displayName|selector|host|port|flags" for every item.
inline std::vector<std::string> Lines(const CGopherMenu* menu) {
    std::vector<std::string> lines;
    if (!menu)
        return lines;
    for (const auto& item : menu->items) {
        std::string line(1, item->type);
        line += "|" + item->displayName + "|" + item->selector + "|" + item->host + "|" +
                std::to_string(item->port) + "|" + std::to_string(item->flags);
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> BoxTexts(const ScriptedDesktop& desktop) {
    std::vector<std::string> texts;
    for (const RecordedBox& box : desktop.boxes)
        texts.push_back(box.caption + ": " + box.text);
    return texts;
}

inline const char* const kNoInformation =
    "I'm Sorry but: There seems to be no information in this directory";

class RetrievalTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSlotObserver(&counter);
        ForgetAttributeListingServers();
    }
    void TearDown() override {
        SetSlotObserver(nullptr);
        for (int slot = 0; slot < kSlotCount; ++slot)
            CloseConnection(slot);
    }

    // Stops slot 0 with `state` once it waits for data after `bytes` bytes.
    void StopAfter(size_t bytes, SlotState state) {
        desktop.waitPassMilliseconds = 20;
        desktop.onWaitPass = [this, bytes, state] {
            if (GetSlotState(0) == Waiting && counter.count >= bytes)
                SetSlotState(0, state);
            return true;
        };
    }

    SlotByteCounter counter;

    TempHome home;
    ScriptedDesktop desktop;
    CGopherSetup settings;
};

} // namespace corvane::test
