/*
 * Checks how CGopherSetup turns CORVANE.INI into settings. Each case points the program at a
 * temporary home, writes the ini text there and then constructs a setup, which reads the file as
 * it is at that moment; later edits need a new object. The cases differ in how strictly values are
 * read: the port takes leading digits, the two limits fall back to their defaults, and the network
 * switches know only yes. The window position goes through its own pair of functions, which write
 * and read the same file.
 */
#include "config/gopher_setup.h"

#include "platform/ini_store.h"
#include "platform/paths.h"
#include "retrieval/menu_cache.h"
#include "support/temp_home.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(GopherSetup, FirstRunCopiesTheShippedDefaults) {
    // The temporary home has to stand before the setup is constructed, since the constructor
    // already looks for the file and creates it.
    test::TempHome home;
    CGopherSetup setup;
    ASSERT_TRUE(std::filesystem::exists(home.File("CORVANE.INI")));
    EXPECT_EQ(GetProfileString(home.File("CORVANE.INI"), "Views", "application/gopher-menu", ""),
              "internal-directory");
    EXPECT_EQ(setup.WindowsDir, home.path());
    EXPECT_EQ(setup.ResolvPath, home.File("RESOLV.CF"));
    // An existing file is never replaced by the default.
    home.Write("CORVANE.INI", "[Menus]\nMenuRetain=5\n");
    CGopherSetup again;
    EXPECT_EQ(again.MenuRetain, 5);
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Menus]\nMenuRetain=5\n");
}

TEST(GopherSetup, MissingKeysGiveTheDefaults) {
    test::TempHome home;
    home.Write("CORVANE.INI", "");
    CGopherSetup setup;
    EXPECT_EQ(setup.GopherServer, CORVANE_DEFAULT_SERVER_HOST);
    EXPECT_EQ(setup.GopherPort, 70);
    EXPECT_EQ(setup.GopherSelector, "");
    EXPECT_EQ(setup.TopTitle, "Top Level Menu");
    EXPECT_EQ(setup.FetchAttributes, 34);
    EXPECT_EQ(setup.MenuRetain, 600);
    EXPECT_EQ(setup.InitialBookMarks, "");
    EXPECT_EQ(setup.NetworkFlags, NetUseVendor);
    EXPECT_EQ(setup.TmpDir, DefaultTempDirectory());
    EXPECT_EQ(setup.CopyMode, 0);
    EXPECT_EQ(setup.MenuCacheEntries, 4000000u);
    // The shift is done in 64 bits because 4 << 30 is 2^32, which does not fit a 32-bit int.
    EXPECT_EQ(setup.MaxDocumentSize, uint64_t{4} << 30);
}

// The two limits read strictly: a value that is no count keeps the default
// rather than lifting the limit; 0 lifts it on purpose.
TEST(GopherSetup, MemoryAndSizeLimitsKeepTheirDefaultUnlessReadable) {
    // Blanks around a number are allowed, and the size also takes a suffix: "2M" is 2 << 20, and
    // "16g" shows that its case does not matter. "4294967296" is one more than 32 bits hold, so it
    // keeps the default rather than wrapping to 0, which would lift the limit.
    const struct {
        const char* entries;
        uint32_t entriesValue;
        const char* size;
        uint64_t sizeValue;
    } cases[] = {
        {"100", 100u, "1048576", 1048576u},
        {"0", 0u, "0", 0u},
        {" 7 ", 7u, "2M", 2u << 20},
        {"-5", 4000000u, "1.5G", uint64_t{4} << 30},
        {"abc", 4000000u, "", uint64_t{4} << 30},
        {"4294967296", 4000000u, "16g", uint64_t{16} << 30},
    };
    for (const auto& c : cases) {
        test::TempHome home;
        home.Write("CORVANE.INI", std::string("[Menus]\nMenuCacheEntries=") + c.entries +
                                      "\n[Network]\nMaxDocumentSize=" + c.size + "\n");
        CGopherSetup setup;
        EXPECT_EQ(setup.MenuCacheEntries, c.entriesValue) << c.entries;
        EXPECT_EQ(setup.MaxDocumentSize, c.sizeValue) << c.size;
    }
}

TEST(GopherSetup, ReadsEditedValuesAsTheyStand) {
    test::TempHome home;
    home.Write("CORVANE.INI", "[InitialConnection]\nGopherServer=gopher.example.org\n"
                              "GopherPort=7070x\nGopherSelector=1/sub dir\nTopTitle=Home\n"
                              "FetchAttributes=4\n[files]\nTmpDir=/var/tmp/g\n"
                              "[Menus]\nMenuRetain=-1\nInitialBookMarks=/b/x.gbm\n");
    CGopherSetup setup;
    EXPECT_EQ(setup.GopherServer, "gopher.example.org");
    // "7070x" gives 7070: the port is read up to the first character that is no digit, unlike the
    // two limits above.
    EXPECT_EQ(setup.GopherPort, 7070);
    EXPECT_EQ(setup.GopherSelector, "1/sub dir");
    EXPECT_EQ(setup.TopTitle, "Home");
    EXPECT_EQ(setup.FetchAttributes, 4);
    EXPECT_EQ(setup.TmpDir, "/var/tmp/g");
    EXPECT_EQ(setup.MenuRetain, -1);
    EXPECT_EQ(setup.InitialBookMarks, "/b/x.gbm");
}

TEST(GopherSetup, NetworkSwitchesAreYesWithoutRegardToCase) {
    // A missing UseVendor counts as yes, so the first case has both flags. A key that is there but
    // empty, or holds a word other than yes, switches the flag off.
    struct Case {
        const char* lines;
        uint16_t flags;
    } cases[] = {
        {"UseDNS=Yes\n", NetUseVendor | NetUseDns},
        {"UseVendor=no\nUseDNS=YES\n", NetUseDns},
        {"UseVendor=\n", 0},
        {"UseVendor=true\n", 0},
    };
    for (const Case& c : cases) {
        test::TempHome home;
        home.Write("CORVANE.INI", std::string("[Network]\n") + c.lines);
        EXPECT_EQ(CGopherSetup().NetworkFlags, c.flags) << c.lines;
    }
}

TEST(GopherSetup, WindowPositionCountsOnlyWhenAllFourAreSet) {
    test::TempHome home;
    home.Write("CORVANE.INI", "[Position]\nLeft=10\nTop=20\nRight=300\n");
    // The three edges that are set are handed out even though the result is false, and the missing
    // one comes back as -1.
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(ReadWindowPosition(l, t, r, b));
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(r, 300);
    EXPECT_EQ(b, -1);

    WriteWindowPosition(-5, 0, 640, 480);
    EXPECT_TRUE(ReadWindowPosition(l, t, r, b));
    EXPECT_EQ(l, -5);
    EXPECT_EQ(b, 480);

    // -1 is also the mark for an edge that is not set, so writing it as the left edge makes the
    // whole position count as missing. Other negative values, such as the -5 above, are real
    // positions.
    WriteWindowPosition(-1, 0, 640, 480);
    EXPECT_FALSE(ReadWindowPosition(l, t, r, b));
}

TEST(GopherSetup, PortsAreUnsignedAndTheRetentionKeepsItsCacheMeaning) {
    test::TempHome home;
    struct Case {
        const char* port;
        const char* retain;
        uint16_t portValue;
        int32_t retainValue;
        // 40000 is 0x9C40, which as a signed 16-bit number is -25536; widened with its sign that
        // is 0xFFFF9C40. The setting itself keeps 40000, and only the cache narrows it.
        uint32_t cacheRetention; // 16-bit signed, widened with its sign
    } cases[] = {
        {"40000", "600", 40000, 600, 600},
        {"65535", "40000", 65535, 40000, 0xFFFF9C40u},
        {"70", "-1", 70, -1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // Each write replaces the whole file, so one home serves all the cases.
        home.Write("CORVANE.INI", std::string("[InitialConnection]\nGopherPort=") + c.port +
                                      "\n[Menus]\nMenuRetain=" + c.retain + "\n");
        CGopherSetup setup;
        EXPECT_EQ(setup.GopherPort, c.portValue);
        EXPECT_EQ(setup.MenuRetain, c.retainValue);
        MenuCache cache;
        cache.SetRetention(setup.MenuRetain);
        EXPECT_EQ(cache.Retention(), c.cacheRetention);
    }
}

} // namespace
} // namespace corvane
