/*
 * Keeps released menus and items alive while a command that may hold them runs, and passes listing
 * events on to the tabs. The cache hands menus over through the releaser set here. Each kept
 * object takes a number and each busy scope remembers the number at its start, so every BeginBusy
 * needs an EndBusy given its result.
 */
#include "browser/browser_shared.h"

#include <algorithm>

namespace corvane {

BrowserShared::BrowserShared() {
    // The settings are loaded by their member.
    menuCache_.SetReleaser([this](std::unique_ptr<CGopherMenu> menu) { Release(std::move(menu)); });
    // The retention is a 16-bit number of seconds.
    menuCache_.SetRetention(static_cast<int16_t>(settings_.MenuRetain));
    menuCache_.SetEntryLimit(settings_.MenuCacheEntries);
    bookmarks_ = std::make_unique<CGopherMenu>();
    bookmarks_->title = CatalogueText(kUntitledBookmarksTitle);
    SetListingWatcher(this);
}

BrowserShared::~BrowserShared() {
    ClearListingWatcher(this);
    // The graveyards are declared after the cache and so destroyed before it; a releaser still set
    // could reach them then.
    menuCache_.SetReleaser(nullptr);
}

uint64_t BrowserShared::BeginBusy() {
    busyStarts_.insert(releases_);
    return releases_;
}

void BrowserShared::EndBusy(uint64_t start) {
    // Scopes can share a start number; erasing by iterator ends one of them, not all.
    auto it = busyStarts_.find(start);
    if (it != busyStarts_.end())
        busyStarts_.erase(it);
    FreeReleased();
}

// Frees what no scope under way can still hold: a scope started after a
// release never saw the released object.
void BrowserShared::FreeReleased() {
    // Scope A starts at 0, a menu is released as 0, scope B starts at 1. Once A ends the oldest is
    // 1, and 0 < 1 frees the menu although B still runs.
    const uint64_t oldest = busyStarts_.empty() ? UINT64_MAX : *busyStarts_.begin();
    auto free = [oldest](auto& graveyard) {
        graveyard.erase(std::remove_if(graveyard.begin(), graveyard.end(),
                                       [oldest](const auto& r) { return r.at < oldest; }),
                        graveyard.end());
    };
    free(menuGraveyard_);
    free(itemGraveyard_);
}

void BrowserShared::Release(std::unique_ptr<CGopherMenu> menu) {
    // With no scope under way nothing is stored, and the menu is freed on return.
    if (menu && !busyStarts_.empty())
        menuGraveyard_.push_back({releases_++, std::move(menu)});
}

void BrowserShared::Release(std::unique_ptr<CGopherItem> item) {
    if (item && !busyStarts_.empty())
        itemGraveyard_.push_back({releases_++, std::move(item)});
}

void BrowserShared::AddListingWatcher(ListingWatcher* watcher) {
    watchers_.push_back(watcher);
}

void BrowserShared::RemoveListingWatcher(ListingWatcher* watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void BrowserShared::ListingStarted(CGopherMenu& menu) {
    const std::vector<ListingWatcher*> watchers = watchers_; // one may go meanwhile
    for (ListingWatcher* w : watchers)
        w->ListingStarted(menu);
}

void BrowserShared::ListingEnded(CGopherMenu& menu) {
    const std::vector<ListingWatcher*> watchers = watchers_;
    for (ListingWatcher* w : watchers)
        w->ListingEnded(menu);
}

} // namespace corvane
