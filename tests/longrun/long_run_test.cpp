// Long runs against pygopherd through the code the window runs (OpenItem):
// ten thousand menu fetches and a thousand documents handed to a viewer. No
// descriptor, child, temporary file or memory may be left over.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "platform/ini_store.h"
#include "support/process_probe.h"
#include "support/pygopherd_server.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"
#include "support/viewer_sweep.h"
#include "viewers/launched_viewers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace corvane::test {
namespace {

constexpr size_t kMiB = 1024 * 1024;

class LongRunTest : public ::testing::Test {
protected:
    LongRunTest() {
        // The shipped settings, with a viewer that ends at once.
        WriteProfileString(IniPath(), "Views", "text/plain", std::string("true %f"));
        tmpDir = home.File("tmp");
        mkdir(tmpDir.c_str(), 0700);
        settings.TmpDir = tmpDir;
        settings.NetworkFlags = NetUseVendor;
        desktop.waitPassMilliseconds = 20;
    }

    // Seconds per call of `f`, over `count` calls; `f` says whether it worked.
    template <class F> double Run(int count, F f, int& failures) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            if (!f(i))
                ++failures;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               count;
    }
    void Report(const std::string& text) {
        RecordProperty("figures", text);
        std::printf("[ figures  ] %s\n", text.c_str());
    }
    // Growth of the resident size allowed over a run that keeps nothing;
    // the sanitizer's quarantine holds freed memory for a while.
    static size_t Allowance() { return kAddressSanitizer ? 512 * kMiB : 4 * kMiB; }

    TempHome home;
    std::string tmpDir;
    ScriptedDesktop desktop;
    CGopherSetup settings;
    PygopherdServer server{PygopherdServer::FixtureRoot(), true};
};

TEST_F(LongRunTest, TenThousandMenuFetchesLeaveNothingBehind) {
    ASSERT_TRUE(server.running());
    // A plain listing and a Gopher+ listing with attributes, in turn.
    CGopherDirItem plain("Map", server.port(), "127.0.0.1", "/map");
    CGopherDirItem plus("Plus", server.port(), "127.0.0.1", "/plus");
    plus.MarkGopherPlus();
    auto fetch = [&](int i) {
        std::unique_ptr<CGopherMenu> menu = (i % 2 ? plus : plain).OpenItem(settings, -1);
        return menu && menu->Count() >= 2;
    };
    int failures = 0;
    Run(500, fetch, failures); // warm-up: caches and pools settle
    const int descriptors = OpenDescriptorCount();
    const int children = ChildProcessCount();
    const size_t resident = ResidentBytes();
    const double perFetch = Run(10000, fetch, failures);
    Report("menu fetch: " + std::to_string(perFetch * 1000) + " ms each; descriptors " +
           std::to_string(descriptors) + " -> " + std::to_string(OpenDescriptorCount()) +
           "; resident " + std::to_string(resident / kMiB) + " -> " +
           std::to_string(ResidentBytes() / kMiB) + " MiB");
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_EQ(ChildProcessCount(), children);
    EXPECT_LE(ResidentBytes(), resident + Allowance());
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(GetSlotState(slot), Idle);
}

TEST_F(LongRunTest, ThousandDocumentsInViewersLeaveNothingBehind) {
    ASSERT_TRUE(server.running());
    CGopherDocItem document('0', "Hello", server.port(), "127.0.0.1", "/hello.txt");
    const unsigned long started = StartedChildCount();
    auto open = [&](int i) {
        const bool ok = document.OpenItem(settings, -1) == nullptr && desktop.boxes.empty();
        // The window's timer sweeps now and then; viewers end meanwhile.
        if (i % 50 == 49)
            CleanUpViewers();
        return ok;
    };
    int failures = 0;
    Run(50, open, failures);
    WaitForLaunchedViewers();
    SweepAfterGrace();
    const int descriptors = OpenDescriptorCount();
    const int children = ChildProcessCount();
    const size_t resident = ResidentBytes();
    const double perDocument = Run(1000, open, failures);
    WaitForLaunchedViewers();
    SweepAfterGrace();
    Report("document fetch with viewer: " + std::to_string(perDocument * 1000) +
           " ms each; descriptors " + std::to_string(descriptors) + " -> " +
           std::to_string(OpenDescriptorCount()) + "; resident " + std::to_string(resident / kMiB) +
           " -> " + std::to_string(ResidentBytes() / kMiB) + " MiB");
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(StartedChildCount() - started, 1050u);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    // Every viewer was reaped and every temporary file deleted.
    EXPECT_EQ(ChildProcessCount(), children);
    EXPECT_TRUE(LaunchedViewerList().empty());
    EXPECT_EQ(DirectoryEntryCount(tmpDir), 0);
    EXPECT_LE(ResidentBytes(), resident + Allowance());
}

} // namespace
} // namespace corvane::test
