// Readers that turn a server's listing into menu items.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"

namespace corvane {

// Field buffers of a listing line, terminator included.
inline constexpr int kDisplayFieldBuffer = 255;
inline constexpr int kSelectorFieldBuffer = 1024;
inline constexpr int kHostFieldBuffer = 100;
inline constexpr int kRestOfLineBuffer = 255;
inline constexpr size_t kDisplayNameLimit = 99;

// A plain listing into `menu`: the count of items read, 0 when the listing
// was empty or an entry broke off inside its selector or host.
int ReadPlainMenu(int slot, CGopherMenu& menu);

// A Gopher+ listing with attribute blocks into `menu`: the count read.
int ReadPlusMenu(int slot, CGopherMenu& menu);

// One entry (white space before the type skipped); appended to `menu` when
// given, otherwise owned by the caller. Nothing on failure or at ".".
CGopherItem* ReadMenuEntry(int slot, CGopherMenu& menu);
std::unique_ptr<CGopherItem> ReadMenuEntry(int slot);

} // namespace corvane
