#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/menu_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

std::unique_ptr<CGopherMenu> MenuFor(const std::string& name, uint32_t fetchTime) {
    CGopherDirItem item(name, 70, "h", "/" + name);
    auto menu = std::make_unique<CGopherMenu>(item);
    menu->fetchTime = fetchTime;
    return menu;
}

std::unique_ptr<CGopherMenu> MenuOf(const std::string& name, int entries) {
    std::unique_ptr<CGopherMenu> menu = MenuFor(name, 1000);
    for (int i = 0; i < entries; ++i)
        menu->AppendFields({'0', name, "/" + std::to_string(i), "h", 70, 0});
    return menu;
}

std::vector<std::string> Titles(const MenuCache& cache) {
    std::vector<std::string> titles;
    for (const CacheEntry& entry : cache.Entries())
        titles.push_back(entry.menu->title);
    return titles;
}

// Beyond the total the oldest menus go; the newest, the one just left,
// stays even alone over the limit; 0 sets no bound.
TEST(MenuCache, EntriesBeyondTheTotalReleaseTheOldestMenus) {
    MenuCache cache;
    cache.SetRetention(-1);
    cache.SetClock([] { return 2000u; });
    std::vector<std::string> released;
    cache.SetReleaser(
        [&released](std::unique_ptr<CGopherMenu> menu) { released.push_back(menu->title); });
    EXPECT_EQ(cache.EntryLimit(), 0u);
    cache.SetEntryLimit(10);
    cache.PutMenu(MenuOf("A", 4));
    cache.PutMenu(MenuOf("B", 4));
    cache.PutMenu(MenuOf("C", 2));
    EXPECT_EQ(cache.EntryTotal(), 10u);
    EXPECT_TRUE(released.empty());
    cache.PutMenu(MenuOf("D", 3));
    EXPECT_EQ(Titles(cache), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(cache.EntryTotal(), 9u);

    // Taking a menu back gives its entries back.
    CGopherDirItem c("C", 70, "h", "/C");
    ASSERT_TRUE(cache.TakeMenu(c));
    EXPECT_EQ(cache.EntryTotal(), 7u);

    cache.PutMenu(MenuOf("Huge", 25));
    EXPECT_EQ(Titles(cache), std::vector<std::string>{"Huge"});
    EXPECT_EQ(cache.EntryTotal(), 25u);
    EXPECT_EQ(released, (std::vector<std::string>{"A", "B", "D"}));

    cache.SetEntryLimit(0);
    for (const char* name : {"E", "F", "G"})
        cache.PutMenu(MenuOf(name, 25));
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.EntryTotal(), 100u);
    cache.FlushAll();
    EXPECT_EQ(cache.EntryTotal(), 0u);
}

TEST(MenuCache, RetentionIsWidenedWithItsSign) {
    const struct {
        int16_t retain;
        uint32_t stored;
    } cases[] = {{600, 600u}, {0, 0u}, {-1, 0xFFFFFFFFu}, {-32768, 0xFFFF8000u}, {32767, 32767u}};
    for (const auto& c : cases) {
        MenuCache cache;
        EXPECT_EQ(cache.Retention(), 60u);
        cache.SetRetention(c.retain);
        EXPECT_EQ(cache.Retention(), c.stored) << c.retain;
    }
}

TEST(MenuCache, ExpiryComparesUnsignedAges) {
    const struct {
        uint32_t now, fetched;
        int16_t retain;
        bool kept;
    } cases[] = {
        {1000, 1000, 0, true},   // retention 0: the same second still counts
        {1001, 1000, 0, false},  // one second later it has expired
        {1600, 1000, 600, true}, // exactly the retention
        {1601, 1000, 600, false},  {5, 0xFFFFFFF0u, 60, true}, // the clock wrapped: age 21
        {999, 1000, 600, false},   // fetched "in the future": a huge age
        {0x7FFFFFFF, 0, -1, true}, // -1 keeps menus for ever
    };
    for (const auto& c : cases) {
        MenuCache cache;
        cache.SetRetention(c.retain);
        cache.SetClock([&c] { return c.now; });
        cache.PutMenu(MenuFor("A", c.fetched));
        CGopherDirItem a("A", 70, "h", "/A");
        const bool found = cache.TakeMenu(a) != nullptr;
        EXPECT_EQ(found, c.kept) << c.now << " " << c.fetched << " " << c.retain;
        EXPECT_EQ(cache.Count(), 0u);
    }
}

TEST(MenuCache, TakeGivesTheOldestEqualMenuAndReleasesExpiredOnes) {
    MenuCache cache;
    cache.SetRetention(100);
    uint32_t now = 1000;
    cache.SetClock([&now] { return now; });
    int released = 0;
    cache.SetReleaser([&released](std::unique_ptr<CGopherMenu> menu) {
        ++released;
        menu.reset();
    });
    cache.PutMenu(MenuFor("Old", 850)); // expired at the next lookup
    cache.PutMenu(MenuFor("A", 950));
    cache.PutMenu(MenuFor("B", 960));
    cache.PutMenu(MenuFor("A", 990));

    CGopherDirItem a("A", 70, "h", "/A");
    std::unique_ptr<CGopherMenu> first = cache.TakeMenu(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fetchTime, 950u);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(cache.Count(), 2u);

    // Only the display name differs: a different item.
    CGopherDirItem renamed("a", 70, "h", "/A");
    EXPECT_FALSE(cache.TakeMenu(renamed));

    // Putting a menu back does not renew its age: at 1051 the A of 950 has
    // expired and the lookup finds the A of 990 behind it.
    cache.PutMenu(std::move(first));
    now = 1051;
    std::unique_ptr<CGopherMenu> second = cache.TakeMenu(a);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fetchTime, 990u);
    EXPECT_EQ(released, 2);
    ASSERT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Entries().front().menu->title, "B");
    cache.FlushAll();
    EXPECT_EQ(released, 3);
    EXPECT_EQ(cache.Count(), 0u);
}

} // namespace
} // namespace corvane
