// The strings of a menu's items, packed into blocks: one allocation per
// block instead of one per string, and freed block by block.
#pragma once

#include "items/small_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace corvane {

class StringArena {
public:
    StringArena() = default;
    ~StringArena();
    StringArena(const StringArena&) = delete;
    StringArena& operator=(const StringArena&) = delete;

    // The position of a copy of `text`; std::bad_alloc when memory runs out.
    uint32_t Add(std::string_view text) { return Add(text, {}); }
    // The position of `first` followed by `second`, in one block: `second`
    // lies `first.size()` bytes on.
    uint32_t Add(std::string_view first, std::string_view second) {
        // Inline for a listing's every line: both fit the last block.
        const size_t size = first.size() + second.size();
        if (size == 0 || size > room_)
            return AddInNewBlock(first, second);
        const uint32_t position =
            static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_);
        char* to = blocks_.back() + used_;
        CopyBytes(to, first.data(), first.size());
        CopyBytes(to + first.size(), second.data(), second.size());
        used_ += size;
        room_ -= size;
        return position;
    }
    // The same for three texts, one after another.
    uint32_t Add(std::string_view first, std::string_view second, std::string_view third);
    std::string_view Get(uint32_t position, size_t length) const {
        if (length == 0)
            return {};
        return {blocks_[position >> kOffsetBits] + (position & kOffsetMask), length};
    }
    void Clear();

private:
    // Blocks grow from 16 KiB to 2 MiB, so that a small menu stays small and
    // a large one takes few allocations. Positions are the block number and
    // the offset in it: 2048 blocks of up to 2 MiB.
    static constexpr int kOffsetBits = 21;
    static constexpr uint32_t kOffsetMask = (uint32_t{1} << kOffsetBits) - 1;
    static constexpr size_t kFirstBlock = 16 * 1024;
    static constexpr size_t kLargestBlock = size_t{1} << kOffsetBits;

    uint32_t AddInNewBlock(std::string_view first, std::string_view second);
    void AddBlock(size_t needed);

    std::vector<char*> blocks_;
    std::vector<size_t> sizes_;
    size_t used_ = 0; // in the last block
    size_t room_ = 0; // left in it
};

} // namespace corvane
