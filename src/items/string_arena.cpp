#include "items/string_arena.h"

#include "items/prefault.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace corvane {

namespace {

// Blocks from this size on are made present at once.
constexpr size_t kPrefaultedBlock = 256 * 1024;

} // namespace

char* StringArena::Allocate(size_t size) {
    char* bytes = static_cast<char*>(std::malloc(size));
    if (bytes && size >= kPrefaultedBlock)
        Prefault(bytes, size);
    return bytes;
}

void StringArena::Release(char* bytes, size_t) {
    std::free(bytes);
}

StringArena::~StringArena() {
    Clear();
}

uint32_t StringArena::Add(std::string_view text) {
    if (text.size() > kLongest)
        text = text.substr(0, kLongest);
    if (text.empty())
        return 0;
    if (blocks_.empty() || sizes_.back() - used_ < text.size()) {
        if (blocks_.size() >= (size_t{1} << (32 - kOffsetBits)))
            throw std::bad_alloc();
        const size_t size =
            blocks_.empty() ? kFirstBlock : std::min(sizes_.back() * 2, kLargestBlock);
        blocks_.reserve(blocks_.size() + 1);
        sizes_.reserve(sizes_.size() + 1);
        char* bytes = Allocate(size);
        if (!bytes)
            throw std::bad_alloc();
        blocks_.push_back(bytes);
        sizes_.push_back(size);
        used_ = 0;
    }
    const uint32_t position = static_cast<uint32_t>(((blocks_.size() - 1) << kOffsetBits) | used_);
    std::memcpy(blocks_.back() + used_, text.data(), text.size());
    used_ += text.size();
    return position;
}

void StringArena::Clear() {
    for (size_t i = 0; i < blocks_.size(); ++i)
        Release(blocks_[i], sizes_[i]);
    blocks_.clear();
    sizes_.clear();
    used_ = 0;
}

} // namespace corvane
