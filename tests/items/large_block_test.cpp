#include "items/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

constexpr int kBlocks = 6;

// Huge blocks, some of them made ahead by another thread: each is whole,
// writable and apart from the others.
std::vector<char*> FillHugeBlocks() {
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        auto* block = static_cast<char*>(AllocateBlock(kHugeBlock));
        if (!block)
            break;
        std::memset(block, 'a' + i, kHugeBlock);
        blocks.push_back(block);
    }
    return blocks;
}

bool EachHoldsItsOwnBytes(const std::vector<char*>& blocks) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        const char mark = static_cast<char>('a' + i);
        if (!std::all_of(blocks[i], blocks[i] + kHugeBlock, [mark](char c) { return c == mark; }))
            return false;
    }
    return true;
}

void FreeAll(const std::vector<char*>& blocks) {
    for (char* block : blocks)
        FreeBlock(block, kHugeBlock);
}

TEST(LargeBlock, HugeBlocksAreWholeAndApart) {
    const std::vector<char*> blocks = FillHugeBlocks();
    ASSERT_EQ(blocks.size(), size_t{kBlocks});
    EXPECT_TRUE(EachHoldsItsOwnBytes(blocks));
    FreeAll(blocks);
}

TEST(LargeBlock, AForkedChildGetsHugeBlocksToo) {
    // The parent has made blocks ahead; the child has no such thread and
    // must neither wait for it nor share its blocks.
    FreeAll(FillHugeBlocks());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10); // a wait that never ends fails the test
        const std::vector<char*> blocks = FillHugeBlocks();
        _exit(blocks.size() == size_t{kBlocks} && EachHoldsItsOwnBytes(blocks) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace corvane
