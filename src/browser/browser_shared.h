// What every tab of a window shares: the settings, the menu cache, the
// bookmark list, and the keeping of released menus and items while commands
// that may still hold them run.
#pragma once

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"
#include "platform/file_replace.h"
#include "retrieval/listing_watch.h"
#include "retrieval/menu_cache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

// Shown in the user's language (CatalogueText).
inline constexpr const char* kUntitledBookmarksTitle = CatalogueKey("Book Marks [Untitled]");

class BrowserShared : private ListingWatcher {
public:
    BrowserShared();
    ~BrowserShared() override;
    BrowserShared(const BrowserShared&) = delete;
    BrowserShared& operator=(const BrowserShared&) = delete;

    CGopherSetup& Settings() { return settings_; }
    MenuCache& Cache() { return menuCache_; }
    CGopherMenu& Bookmarks() const { return *bookmarks_; }
    std::optional<FileStamp>& BookmarkFileStamp() { return bookmarkFileStamp_; }
    // Counts removals from the bookmark list: a tab that showed it while
    // entries left it no longer knows which line its selection named.
    uint64_t BookmarkRemovals() const { return bookmarkRemovals_; }
    void BookmarksRemoved() { ++bookmarkRemovals_; }

    // Released objects are kept until every command under way at their
    // release has returned.
    uint64_t BeginBusy();
    void EndBusy(uint64_t start);
    bool Busy() const { return !busyStarts_.empty(); }
    void Release(std::unique_ptr<CGopherMenu> menu);
    void Release(std::unique_ptr<CGopherItem> item);

    // Told of every item a tab opened: a menu that became current (with
    // the menu), or a document handed to its viewer (without).
    std::function<void(const CGopherItem& item, const CGopherMenu* menu)> itemOpened;

    // Every tab hears of every listing; each keeps those its own
    // navigations read.
    void AddListingWatcher(ListingWatcher* watcher);
    void RemoveListingWatcher(ListingWatcher* watcher);

private:
    void ListingStarted(CGopherMenu& menu) override;
    void ListingEnded(CGopherMenu& menu) override;
    void FreeReleased();

    CGopherSetup settings_;
    MenuCache menuCache_;
    std::unique_ptr<CGopherMenu> bookmarks_;
    std::optional<FileStamp> bookmarkFileStamp_;
    uint64_t bookmarkRemovals_ = 0;
    std::vector<ListingWatcher*> watchers_;

    std::multiset<uint64_t> busyStarts_;
    uint64_t releases_ = 0;
    template <typename T> struct Released {
        uint64_t at;
        std::unique_ptr<T> owned;
    };
    std::vector<Released<CGopherMenu>> menuGraveyard_;
    std::vector<Released<CGopherItem>> itemGraveyard_;
};

} // namespace corvane
