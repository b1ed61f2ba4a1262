#include "retrieval/listing_watch.h"

namespace corvane {

namespace {

ListingWatcher* current = nullptr;

} // namespace

void SetListingWatcher(ListingWatcher* watcher) {
    current = watcher;
}

void ClearListingWatcher(ListingWatcher* watcher) {
    if (current == watcher)
        current = nullptr;
}

WatchedListing::WatchedListing(CGopherMenu& menu) : menu_(menu), watcher_(current) {
    if (watcher_)
        watcher_->ListingStarted(menu_);
}

WatchedListing::~WatchedListing() {
    // The watcher that was told of the start, if it is still the one set.
    if (watcher_ && watcher_ == current)
        watcher_->ListingEnded(menu_);
}

} // namespace corvane
