// The entries of the Gopher+ pop-up menus and the commands they give.
#pragma once

#include "items/gopher_item.h"
#include "platform/desktop.h"

#include <vector>

namespace corvane {

inline constexpr int kCommandInfo = 153;
inline constexpr int kCommandFetchAttributes = 250;
inline constexpr int kCommandFirstView = 251;
inline constexpr int kCommandAdminText = 610;
inline constexpr int kCommandFirstAdminView = 611;
inline constexpr int kCommandAbstractText = 650;
inline constexpr int kCommandFirstAbstractView = 651;
inline constexpr size_t kMenuViewLimit = 20;

// "type\t language size" for one view.
std::string ViewEntryText(const CGopherView& view);
// The first 20 views as entries with ids firstId + i.
std::vector<PopupEntry> ViewEntries(const CGopherItem& item, int firstId);

std::vector<PopupEntry> AttributeMenuEntries(const CGopherItem& item);
std::vector<PopupEntry> FetchMenuEntries();

} // namespace corvane
