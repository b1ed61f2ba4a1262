// Who is told that a listing is being read into a menu, so that a window can
// draw the menu while it arrives.
#pragma once

namespace corvane {

class CGopherMenu;

class ListingWatcher {
public:
    virtual ~ListingWatcher() = default;
    // Lines are appended to `menu` from now on, between waits.
    virtual void ListingStarted(CGopherMenu& menu) = 0;
    // No more lines come; the menu may be destroyed once the reader returns.
    virtual void ListingEnded(CGopherMenu& menu) = 0;
};

void SetListingWatcher(ListingWatcher* watcher);
// Clears the watcher when it is `watcher`.
void ClearListingWatcher(ListingWatcher* watcher);

// Tells the watcher of one listing read, from its start to its end.
class WatchedListing {
public:
    explicit WatchedListing(CGopherMenu& menu);
    ~WatchedListing();
    WatchedListing(const WatchedListing&) = delete;
    WatchedListing& operator=(const WatchedListing&) = delete;

private:
    CGopherMenu& menu_;
    ListingWatcher* watcher_;
};

} // namespace corvane
