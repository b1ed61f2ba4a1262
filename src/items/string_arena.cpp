/*
 * Stores strings back to back in growing blocks and names each by a 32-bit position that packs
 * block number and offset. Only the last block is filled, and blocks never move, so views from Get
 * last until Clear or destruction.
 */
#include "items/string_arena.h"

#include "items/large_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace corvane {

StringArena::~StringArena() {
    Clear();
}

void StringArena::AddBlock(size_t needed) {
    if (blocks_.size() >= (size_t{1} << (32 - kOffsetBits)))
        throw std::bad_alloc();
    // After 512 KiB the next block is the largest: one huge page.
    size_t next = kFirstBlock;
    // Sizes double from 16 KiB to 512 KiB, then jump to 2 MiB.
    if (!blocks_.empty())
        next = sizes_.back() >= kLargestBlock / 4 ? kLargestBlock : sizes_.back() * 2;
    const size_t size = std::max(next, needed);
    // Reserving in both lists first means the push_backs below cannot throw and leak the new
    // block.
    blocks_.reserve(blocks_.size() + 1);
    sizes_.reserve(sizes_.size() + 1);
    char* bytes = static_cast<char*>(AllocateBlock(size));
    if (!bytes)
        throw std::bad_alloc();
    blocks_.push_back(bytes);
    sizes_.push_back(size);
    used_ = 0;
    room_ = size;
}

uint32_t StringArena::AddInNewBlock(std::string_view first, std::string_view second) {
    // A longer pair than the largest block gets a block of its own size,
    // which it fills: offsets stay within their bits.
    const size_t size = first.size() + second.size();
    // Add sends empty pairs here, so without this return the two would call each other forever.
    if (size == 0)
        return 0;
    if (room_ < size)
        AddBlock(size);
    return Add(first, second);
}

uint32_t StringArena::Add(std::string_view first, std::string_view second, std::string_view third) {
    const size_t size = first.size() + second.size() + third.size();
    if (size == 0)
        return 0;
    if (room_ < size)
        AddBlock(size);
    // Offset 5 in block 1 gives 2097157, which is 2^21 + 5.
    const uint32_t position = static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_);
    char* to = blocks_.back() + used_;
    for (const std::string_view text : {first, second, third}) {
        CopyBytes(to, text.data(), text.size());
        to += text.size();
    }
    used_ += size;
    room_ -= size;
    return position;
}

void StringArena::Clear() {
    // FreeBlock needs the size given to AllocateBlock, since it chooses between free and munmap by
    // it.
    for (size_t i = 0; i < blocks_.size(); ++i)
        FreeBlock(blocks_[i], sizes_[i]);
    blocks_.clear();
    sizes_.clear();
    used_ = 0;
    room_ = 0;
}

} // namespace corvane
