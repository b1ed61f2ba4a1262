/*
 * Holds menus in a list from oldest to newest, with a running sum of their entry counts. Putting
 * trims from the front; taking sweeps out expired menus, then searches. Dropped and flushed menus
 * go through Release, a taken one to the caller.
 */
#include "retrieval/menu_cache.h"

#include <ctime>

namespace corvane {

MenuCache::MenuCache() : clock_([] { return static_cast<uint32_t>(std::time(nullptr)); }) {}

void MenuCache::PutMenu(std::unique_ptr<CGopherMenu> menu) {
    if (!menu)
        return;
    // Stored with the entry, so that removal subtracts what was added even if the menu's count
    // changes later.
    const size_t count = static_cast<size_t>(menu->Count());
    entries_.push_back(CacheEntry{std::move(menu), count});
    entryTotal_ += count;
    // With a limit of 100, menus of 60, 30 and 50 total 140; dropping the 60 leaves 80.
    while (entryLimit_ != 0 && entryTotal_ > entryLimit_ && entries_.size() > 1)
        Drop(entries_.begin());
}

std::unique_ptr<CGopherMenu> MenuCache::TakeMenu(const CGopherItem& item) {
    const uint32_t now = clock_();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (IsExpired(now, it->menu->fetchTime, retention_))
            it = Drop(it);
        else
            ++it;
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const CGopherItem* source = it->menu->sourceItem.get();
        if (source && source->IsSameItem(item))
            return Take(it);
    }
    return nullptr;
}

void MenuCache::FlushAll() {
    std::list<CacheEntry> all;
    // The list and total are emptied first, so a releaser that looks at the cache finds them in
    // step.
    all.swap(entries_);
    entryTotal_ = 0;
    for (CacheEntry& entry : all)
        Release(std::move(entry.menu));
}

std::list<CacheEntry>::iterator MenuCache::Drop(std::list<CacheEntry>::iterator it) {
    std::unique_ptr<CGopherMenu> menu = std::move(it->menu);
    entryTotal_ -= it->count;
    it = entries_.erase(it);
    Release(std::move(menu));
    return it;
}

std::unique_ptr<CGopherMenu> MenuCache::Take(std::list<CacheEntry>::iterator it) {
    std::unique_ptr<CGopherMenu> menu = std::move(it->menu);
    entryTotal_ -= it->count;
    entries_.erase(it);
    return menu;
}

void MenuCache::SetRetention(int16_t seconds) {
    // -1 becomes 4294967295, which no 32-bit age exceeds.
    retention_ = static_cast<uint32_t>(static_cast<int32_t>(seconds));
}

void MenuCache::Release(std::unique_ptr<CGopherMenu> menu) {
    // Without a releaser, the parameter's end destroys the menu.
    if (releaser_)
        releaser_(std::move(menu));
}

} // namespace corvane
