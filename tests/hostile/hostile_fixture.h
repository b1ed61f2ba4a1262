// Shared set-up of the hostile-server tests: a fresh settings directory, a
// scripted desktop that can press End or Abort, the fetches the window
// runs, and the memory the client holds meanwhile.
#pragma once

#include "retrieval/plus_memory.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "net/document_transfer_output.h"
#include "support/process_probe.h"
#include "support/scripted_desktop.h"
#include "support/slot_byte_counter.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::test {

inline constexpr const char* kNoInformation = "There seems to be no information in this directory";
inline constexpr uint64_t kMiB = 1024 * 1024;

// What a menu's items hold: their objects and their strings' buffers.
inline size_t KeptBytes(const CGopherMenu& menu) {
    size_t bytes = 0;
    for (const auto& item : menu.items) {
        bytes += sizeof(CGopherDirItem);
        for (const std::string* s : {&item->displayName, &item->host, &item->selector})
            if (s->capacity() > 15)
                bytes += s->capacity() + 1;
    }
    return bytes;
}

class HostileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSlotObserver(&counter);
        desktop.waitPassMilliseconds = 20;
        settings.NetworkFlags = NetUseVendor;
        ForgetAttributeListingServers();
    }
    void TearDown() override {
        SetSlotObserver(nullptr);
        for (int slot = 0; slot < kSlotCount; ++slot)
            CloseConnection(slot);
    }

    // Runs `f`, keeping how long it took in `seconds`.
    template <class F> auto Timed(F f) {
        const auto start = std::chrono::steady_clock::now();
        auto result = f();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }

    std::unique_ptr<CGopherMenu> FetchListing(uint16_t port, bool gopherPlus) {
        CGopherDirItem item("Hostile", port, "127.0.0.1", "/");
        if (gopherPlus)
            item.MarkGopherPlus();
        return Timed(
            [&] { return item.FetchMenu(settings, "application/gopher-menu", "", false); });
    }

    // Fetches into the settings directory; the file's bytes, or nothing
    // when the fetch gave false (then no file may be left).
    std::optional<std::string> FetchDocument(uint16_t port, const std::string& plusRequest,
                                             int transferType) {
        CGopherDocItem item('0', "Hostile", port, "127.0.0.1", "/doc");
        const std::string path = home.File("document");
        const bool ok =
            Timed([&] { return item.FetchToFile(plusRequest, transferType, settings, path); });
        std::ifstream in(path, std::ios::binary);
        if (!ok) {
            EXPECT_FALSE(in) << "a failed fetch left its file";
            return std::nullopt;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::remove(path.c_str());
        return bytes.str();
    }

    // The size of the fetched file without reading it into memory.
    std::optional<uint64_t> FetchDocumentSize(uint16_t port, const std::string& plusRequest,
                                              int transferType) {
        CGopherDocItem item('0', "Hostile", port, "127.0.0.1", "/doc");
        const std::string path = home.File("document");
        const bool ok =
            Timed([&] { return item.FetchToFile(plusRequest, transferType, settings, path); });
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!ok)
            return std::nullopt;
        const uint64_t size = static_cast<uint64_t>(in.tellg());
        std::remove(path.c_str());
        return size;
    }

    // Presses `state` (End or Abort) at the first wait once `bytes` arrived
    // and `passes` waits went by.
    void StopAt(SlotState state, uint32_t bytes, int passes = 0) {
        desktop.onWaitPass = [this, state, bytes, passes] {
            if (GetSlotState(0) == Waiting && counter.count >= bytes && desktop.waitPasses > passes)
                SetSlotState(0, state);
            return true;
        };
    }

    // Boxes as "caption: text".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const RecordedBox& box : desktop.boxes)
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    // Memory the operation added at its peak, after StartMeasuring.
    void StartMeasuring() {
        ResetPeakResident();
        baseline = ResidentBytes();
    }
    size_t PeakGrowth() const {
        const size_t peak = PeakResidentBytes();
        return peak > baseline ? peak - baseline : 0;
    }
    // The most a bounded operation may add: what it keeps, with room for
    // the allocator's rounding, plus a fixed allowance. The sanitizer pads
    // every allocation and holds up to 256 MiB of freed memory in its
    // quarantine, so its figures say little beyond "bounded".
    static size_t Allowance(size_t kept) {
        if (kAddressSanitizer)
            return kept * 4 + 512 * kMiB;
        return kept + kept / 2 + 24 * kMiB;
    }

    // Figures for the report, kept in the test's XML output too.
    void Report(const std::string& what, const CGopherMenu* kept = nullptr) {
        std::string text = what + ": " + std::to_string(seconds) + " s, peak +" +
                           std::to_string(PeakGrowth() / kMiB) + " MiB";
        if (kept)
            text += " for a menu of " + std::to_string(kept->Count()) + " items keeping " +
                    std::to_string(KeptBytes(*kept) / kMiB) + " MiB";
        RecordProperty("figures", text);
        std::printf("[ figures  ] %s\n", text.c_str());
    }

    SlotByteCounter counter;
    TempHome home;
    ScriptedDesktop desktop;
    CGopherSetup settings;
    size_t baseline = 0;
    double seconds = 0;
};

} // namespace corvane::test
