#include "items/string_arena.h"

#include <cstring>
#include <new>

namespace corvane {

uint32_t StringArena::Add(std::string_view text) {
    if (text.size() > kLongest)
        text = text.substr(0, kLongest);
    if (text.empty())
        return 0;
    if (kBlockSize - used_ < text.size()) {
        // Positions are 32-bit: 16 384 blocks of 256 KiB.
        if (blocks_.size() >= (uint64_t{1} << 32) / kBlockSize)
            throw std::bad_alloc();
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        used_ = 0;
    }
    const size_t position = (blocks_.size() - 1) * kBlockSize + used_;
    std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
    used_ += text.size();
    return static_cast<uint32_t>(position);
}

void StringArena::Clear() {
    blocks_.clear();
    used_ = kBlockSize;
}

} // namespace corvane
