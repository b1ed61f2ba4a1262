// The strings of a menu's items, packed into large blocks: one allocation per
// block instead of one per string, and freed block by block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

class StringArena {
public:
    // Strings longer than this are not kept (the longest field is 1023 bytes).
    static constexpr size_t kLongest = 64 * 1024;

    // The position of a copy of `text`; std::bad_alloc when memory runs out.
    uint32_t Add(std::string_view text);
    std::string_view Get(uint32_t position, size_t length) const {
        if (length == 0)
            return {};
        return {blocks_[position / kBlockSize].get() + position % kBlockSize, length};
    }
    void Clear();

private:
    static constexpr size_t kBlockSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = kBlockSize; // in the last block
};

} // namespace corvane
