#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/menu_cache.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::unique_ptr<CGopherMenu> MenuFor(const std::string& name, uint32_t fetchTime) {
    CGopherDirItem item(name, 70, "h", "/" + name);
    auto menu = std::make_unique<CGopherMenu>(item);
    menu->fetchTime = fetchTime;
    return menu;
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
