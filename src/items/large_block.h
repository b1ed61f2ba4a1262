// Memory for large item storage. Fresh pages are what a large listing costs
// most (each 4 KiB page is a fault, a zeroing and an accounting step), so
// blocks are made present in one call, and blocks from 2 MiB on are mapped
// on their own, aligned for transparent huge pages: one page per 2 MiB.
// While a listing takes 2 MiB blocks one after another, the next is made
// present ahead by a thread of its own.
#pragma once

#include <cstddef>

namespace corvane {

inline constexpr size_t kHugeBlock = size_t{2} << 20;
// Blocks (and grown parts of blocks) from this size on are made present at once.
inline constexpr size_t kPrefaultFrom = 128 * 1024;

// `size` bytes, made present when large; nullptr when memory runs out.
// Blocks of kHugeBlock and more take whole multiples of it.
void* AllocateBlock(size_t size);
// Frees a block from AllocateBlock of the same `size`.
void FreeBlock(void* block, size_t size);

// Address space for a block that grows in place up to `limit` bytes,
// aligned for huge pages; none of it usable, or counted as used memory,
// until committed. nullptr when none is given.
void* ReserveBlock(size_t limit);
// Makes [block + from, block + to) of a reserved block usable and present;
// both ends whole pages. False when memory runs out.
bool CommitBlock(void* block, size_t from, size_t to);
// Gives back a reserved block of that `limit`.
void ReleaseBlock(void* block, size_t limit);

// Asks the kernel to make the whole pages inside [bytes, bytes + size)
// present and writable; a hint only, nothing happens where it is refused.
void Prefault(void* bytes, size_t size);

} // namespace corvane
