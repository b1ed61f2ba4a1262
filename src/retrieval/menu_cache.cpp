/*
 * Holds menus in a list in order of arrival and gives them back by the item they were fetched
 * from. PutMenu ignores null, so the scans can dereference every entry's menu. TakeMenu drops
 * expired entries before it searches, so a stale menu is never returned, and what expires or is
 * flushed leaves through Release.
 */
#include "retrieval/menu_cache.h"

#include <ctime>

namespace corvane {

MenuCache::MenuCache() : clock_([] { return static_cast<uint32_t>(std::time(nullptr)); }) {}

void MenuCache::PutMenu(std::unique_ptr<CGopherMenu> menu) {
    if (menu)
        entries_.push_back(CacheEntry{std::move(menu)});
}

std::unique_ptr<CGopherMenu> MenuCache::TakeMenu(const CGopherItem& item) {
    const uint32_t now = clock_();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An age equal to the retention still counts as fresh: with 60, a menu aged 60 stays and
        // one aged 61 goes. A fetch time later than now wraps to a huge age and expires.
        if (IsExpired(now, it->menu->fetchTime, retention_)) {
            // The entry is unlinked before the releaser runs, so the list never shows it an entry
            // without a menu.
            std::unique_ptr<CGopherMenu> menu = std::move(it->menu);
            it = entries_.erase(it);
            Release(std::move(menu));
        } else {
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const CGopherItem* source = it->menu->sourceItem.get();
        if (source && source->IsSameItem(item)) {
            std::unique_ptr<CGopherMenu> menu = std::move(it->menu);
            entries_.erase(it);
            return menu;
        }
    }
    return nullptr;
}

void MenuCache::FlushAll() {
    // Swapping first means a releaser that looks at the cache finds it already empty.
    std::list<CacheEntry> all;
    all.swap(entries_);
    for (CacheEntry& entry : all)
        Release(std::move(entry.menu));
}

void MenuCache::SetRetention(int16_t seconds) {
    // -1 becomes 4294967295, which no 32-bit age can exceed.
    retention_ = static_cast<uint32_t>(static_cast<int32_t>(seconds));
}

void MenuCache::Release(std::unique_ptr<CGopherMenu> menu) {
    if (releaser_)
        releaser_(std::move(menu));
}

} // namespace corvane
