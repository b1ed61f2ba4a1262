#include "items/string_arena.h"

#include "items/prefault.h"

#include <algorithm>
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

void StringArena::AddBlock(size_t needed) {
    if (blocks_.size() >= (size_t{1} << (32 - kOffsetBits)))
        throw std::bad_alloc();
    const size_t next = blocks_.empty() ? kFirstBlock : std::min(sizes_.back() * 2, kLargestBlock);
    const size_t size = std::max(next, needed);
    blocks_.reserve(blocks_.size() + 1);
    sizes_.reserve(sizes_.size() + 1);
    char* bytes = Allocate(size);
    if (!bytes)
        throw std::bad_alloc();
    blocks_.push_back(bytes);
    sizes_.push_back(size);
    used_ = 0;
    room_ = size;
}

uint32_t StringArena::AddInNewBlock(std::string_view first, std::string_view second) {
    if (first.size() > kLongest)
        first = first.substr(0, kLongest);
    if (second.size() > kLongest)
        second = second.substr(0, kLongest);
    const size_t size = first.size() + second.size();
    if (size == 0)
        return 0;
    if (room_ < size)
        AddBlock(size);
    return Add(first, second);
}

void StringArena::Clear() {
    for (size_t i = 0; i < blocks_.size(); ++i)
        Release(blocks_[i], sizes_[i]);
    blocks_.clear();
    sizes_.clear();
    used_ = 0;
    room_ = 0;
}

} // namespace corvane
