#include "items/large_block.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace {

// Rounds up to whole huge pages: 3 MiB becomes 4 MiB, while 2 MiB stays 2 MiB.
size_t HugeSize(size_t size) {
    return (size + kHugeBlock - 1) / kHugeBlock * kHugeBlock;
}

// `length` bytes (a multiple of kHugeBlock) at a huge page boundary.
void* MapAligned(size_t length, int protection) {
    // Mapped with room to align, then trimmed to the aligned part.
    void* mapped =
        mmap(nullptr, length + kHugeBlock, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const size_t skip = ((start + kHugeBlock - 1) & ~(kHugeBlock - 1)) - start;
    char* const block = static_cast<char*>(mapped) + skip;
    if (skip > 0)
        munmap(mapped, skip);
    if (const size_t tail = kHugeBlock - skip)
        munmap(block + length, tail);
#ifdef MADV_HUGEPAGE
    madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void* MakeHugeBlock() {
    void* block = MapAligned(kHugeBlock, PROT_READ | PROT_WRITE);
    if (block)
        Prefault(block, kHugeBlock);
    return block;
}

// Fresh pages cost most to make present (on a virtual machine the host may
// have to find them first), so while a listing fills huge blocks one at a
// time the next one is made present by a thread of its own.
class SpareHugeBlock {
public:
    static SpareHugeBlock& Instance() {
        // Never destroyed: the thread may still wait on it at exit.
        static SpareHugeBlock* const spare = new SpareHugeBlock();
        return *spare;
    }

    // The spare block when one is ready or on its way; nullptr the first
    // time, when the caller makes its own. Either way the next is asked for.
    void* Take() {
        // A forked child has no such thread, and the lock and the condition
        // may have been taken at the fork: it makes its own blocks.
        const pid_t owner = owner_.load(std::memory_order_acquire);
        if (owner != 0 && owner != getpid())
            return nullptr;
        std::unique_lock lock(mutex_);
        if (!threadStarted_) {
            try {
                std::thread([this] { MakeSpares(); }).detach();
            } catch (const std::system_error&) {
                return nullptr; // no thread: every block is made where it is needed
            }
            threadStarted_ = true;
            owner_.store(getpid(), std::memory_order_release);
            wanted_ = true;
            return nullptr;
        }
        changed_.wait(lock, [this] { return ready_ || !making_; });
        void* block = ready_;
        ready_ = nullptr;
        wanted_ = true;
        changed_.notify_all();
        return block;
    }

private:
    void MakeSpares() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return wanted_ && !ready_; });
            wanted_ = false;
            making_ = true;
            lock.unlock();
            void* block = MakeHugeBlock();
            lock.lock();
            making_ = false;
            ready_ = block;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    void* ready_ = nullptr;
    bool wanted_ = false;
    bool making_ = false;
    bool threadStarted_ = false;
    std::atomic<pid_t> owner_{0};
};

} // namespace

void Prefault(void* bytes, size_t size) {
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes);
    const uintptr_t begin = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + size) & ~(page - 1);
    if (end > begin)
        madvise(static_cast<char*>(bytes) + (begin - start), end - begin, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)size;
#endif
}

void* AllocateBlock(size_t size) {
    if (size < kHugeBlock) {
        void* block = std::malloc(size);
        if (block && size >= kPrefaultFrom)
            Prefault(block, size);
        return block;
    }
    const size_t length = HugeSize(size);
    if (length == kHugeBlock) {
        if (void* spare = SpareHugeBlock::Instance().Take())
            return spare;
    }
    void* block = MapAligned(length, PROT_READ | PROT_WRITE);
    if (block)
        Prefault(block, length);
    return block;
}

void FreeBlock(void* block, size_t size) {
    if (!block)
        return;
    if (size < kHugeBlock)
        std::free(block);
    else
        munmap(block, HugeSize(size));
}

void* ReserveBlock(size_t limit) {
    // No access yet: a private mapping is counted against memory only where
    // it is writable.
    return MapAligned(HugeSize(limit), PROT_NONE);
}

bool CommitBlock(void* block, size_t from, size_t to) {
    char* begin = static_cast<char*>(block) + from;
    // Reserved pages have no access, so touching this range before mprotect succeeds would fault.
    if (mprotect(begin, to - from, PROT_READ | PROT_WRITE) != 0)
        return false;
    Prefault(begin, to - from);
    return true;
}

void ReleaseBlock(void* block, size_t limit) {
    if (block)
        munmap(block, HugeSize(limit));
}

} // namespace corvane
