// A server's menus cannot take the address space or the memory the client
// needs for anything else: thirty menus just past the small-list size and
// nine of the most entries a menu holds are followed one after another in
// a child process under an address-space limit, and what the client maps
// and holds stays bounded.
#include "browser/browser_state_fixture.h"
#include "stream_server.h"
#include "support/process_probe.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace corvane::test {
namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kGiB = size_t{1} << 30;

// One listing line; every entry of a served menu is the same.
const std::string kLine = "0" + std::string(50, 'n') + "\t/doc\t127.0.0.1\t70\r\n";

class MenuMemoryTest : public BrowserStateTest {
protected:
    // Follows `count` menus of `entries` lines each, all from one server.
    void FollowMenus(int count, int entries, const std::string& prefix) {
        StreamServer server("", kLine, uint64_t{kLine.size()} * static_cast<uint64_t>(entries),
                            ".\r\n");
        for (int i = 0; i < count; ++i) {
            CGopherDirItem item(prefix + std::to_string(i), server.port(), "127.0.0.1",
                                "/" + prefix + std::to_string(i));
            ASSERT_TRUE(state->NavigateTo(item, true, -1)) << i;
            // The "Previous Menu" line leads the menu from the second on.
            ASSERT_EQ(state->Current()->Count(), entries + (state->PreviousShown() ? 1 : 0));
        }
    }

    static void Figures(const char* what, size_t space, size_t resident) {
        std::printf("[ figures  ] %s: address space +%zu MiB, resident +%zu MiB\n", what,
                    space / kMiB, resident / kMiB);
    }
};

TEST_F(MenuMemoryTest, FollowedMenusLeaveRoomForTheRest) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer maps terabytes of shadow memory";
#else
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for far more than the client should ever map.
        const size_t start = AddressSpaceBytes();
        rlimit limit{start + 40 * kGiB, start + 40 * kGiB};
        setrlimit(RLIMIT_AS, &limit);

        const size_t startResident = ResidentBytes();
        FollowMenus(30, 2049, "small");
        const size_t space = AddressSpaceBytes() - start;
        const size_t resident = ResidentBytes() - startResident;
        Figures("30 menus of 2049 entries", space, resident);
        EXPECT_EQ(state->Cache().Count(), 29u);
        // Each keeps its entries' room, no more.
        EXPECT_LT(space, 1 * kGiB);
        EXPECT_LT(resident, 128 * kMiB);

        // A large document still finds room under a limit close above.
        limit.rlim_cur = AddressSpaceBytes() + 1 * kGiB;
        setrlimit(RLIMIT_AS, &limit);
        {
            std::vector<char> document(256 * kMiB, 'd');
            EXPECT_EQ(document.back(), 'd');
        }
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_AS, &limit);

        // The largest menus: the cache keeps 4 000 000 entries of them.
        state->Cache().FlushAll();
        const size_t beforeLarge = ResidentBytes();
        FollowMenus(1, kMenuEntryLimit, "first");
        const size_t oneMenu = ResidentBytes() - beforeLarge;
        FollowMenus(8, kMenuEntryLimit, "large");
        const size_t nine = ResidentBytes() - beforeLarge;
        Figures("9 menus of 1000000 entries", AddressSpaceBytes() - start, nine);
        EXPECT_EQ(state->Cache().Count(), 4u);
        EXPECT_EQ(state->Cache().EntryTotal(), 4000000u);
        // Four cached and the one shown, with room for the allocator.
        EXPECT_LT(nine, oneMenu * 6) << "one menu holds " << oneMenu / kMiB << " MiB";
        EXPECT_LT(AddressSpaceBytes() - start, 4 * kGiB);
        EXPECT_TRUE(desktop.boxes.empty());
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child failed or was killed (status " << status << ")";
#endif
}

} // namespace
} // namespace corvane::test
