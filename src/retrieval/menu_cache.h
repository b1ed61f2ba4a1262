// Menus the window has left, kept for a while so that going back needs no fetch.
#pragma once

#include "items/gopher_menu.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

namespace corvane {

// One cached menu. The entry owns the menu until the menu is taken back.
struct CacheEntry {
    std::unique_ptr<CGopherMenu> menu;
    size_t count = 0; // the menu's entries when it was put
};

class MenuCache {
public:
    // Where released menus go; by default they are deleted at once. The window
    // defers the delete while a command that may still use the menu is under way.
    using Releaser = std::function<void(std::unique_ptr<CGopherMenu>)>;
    // The calendar time in seconds.
    using Clock = std::function<uint32_t()>;

    MenuCache();

    // Appends an entry for `menu` at the end (the newest), then releases the
    // oldest menus while the menus together hold more entries than the
    // limit; the newest, the menu just left, always stays.
    void PutMenu(std::unique_ptr<CGopherMenu> menu);
    // Releases every expired menu, then hands back the oldest menu fetched from
    // an item that IsSameItem as `item`, or nothing.
    std::unique_ptr<CGopherMenu> TakeMenu(const CGopherItem& item);
    // Releases every entry and its menu.
    void FlushAll();
    // Seconds a menu may stay, widened with its sign (-1 keeps menus for ever).
    void SetRetention(int16_t seconds);

    // The most entries the cached menus hold together; 0 sets no bound.
    void SetEntryLimit(uint32_t entries) { entryLimit_ = entries; }

    uint32_t Retention() const { return retention_; }
    uint32_t EntryLimit() const { return entryLimit_; }
    size_t Count() const { return entries_.size(); }
    // The entries of every cached menu together.
    size_t EntryTotal() const { return entryTotal_; }
    const std::list<CacheEntry>& Entries() const { return entries_; }

    void SetReleaser(Releaser releaser) { releaser_ = std::move(releaser); }
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Age and expiry, both as unsigned 32-bit numbers.
    static bool IsExpired(uint32_t now, uint32_t fetchTime, uint32_t retention) {
        return static_cast<uint32_t>(now - fetchTime) > retention;
    }

private:
    // Removes the entry at `it` and releases its menu; the entry after it.
    std::list<CacheEntry>::iterator Drop(std::list<CacheEntry>::iterator it);
    // Removes the entry at `it`; its menu.
    std::unique_ptr<CGopherMenu> Take(std::list<CacheEntry>::iterator it);
    void Release(std::unique_ptr<CGopherMenu> menu);

    std::list<CacheEntry> entries_;
    size_t entryTotal_ = 0;
    uint32_t entryLimit_ = 0;
    uint32_t retention_ = 60;
    Releaser releaser_;
    Clock clock_;
};

} // namespace corvane
