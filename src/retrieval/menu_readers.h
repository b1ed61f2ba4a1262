// Readers that turn a server's listing into menu items.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/listing_line.h"

#include <memory>
#include <string_view>

namespace corvane {

// How a listing read ended, beyond its count.
struct ListingResult {
    int count = 0;
    // The entry limit or an item's attribute limit stopped the reading; the
    // user has been told.
    bool cut = false;
    // A Gopher+ request got a plain reply, read as a plain listing.
    bool plainReply = false;
};

// A plain listing into `menu`: every line is one entry (a line that lacks
// fields is an info line), a broken-off last entry is dropped, and every
// entry read before a fault stays.
ListingResult ReadPlainMenu(int slot, CGopherMenu& menu);

// A Gopher+ listing with attribute blocks into `menu`. A reply whose first
// line is neither "+..." nor "-..." is read whole as a plain listing.
ListingResult ReadPlusMenu(int slot, CGopherMenu& menu);

} // namespace corvane
