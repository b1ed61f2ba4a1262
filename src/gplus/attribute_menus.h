// The entries of the Gopher+ pop-up menus and the commands they give.
#pragma once

#include "items/gopher_item.h"
#include "platform/command_id.h"
#include "platform/desktop.h"

#include <vector>

namespace corvane {

inline constexpr int kCommandInfo = ToInt(CommandId::PopupInfo);
inline constexpr int kCommandFetchAttributes = ToInt(CommandId::FetchAttributes);
inline constexpr int kCommandFirstView = ToInt(CommandId::FirstView);
inline constexpr int kCommandAdminText = ToInt(CommandId::AdminText);
inline constexpr int kCommandFirstAdminView = ToInt(CommandId::FirstAdminView);
inline constexpr int kCommandAbstractText = ToInt(CommandId::AbstractText);
inline constexpr int kCommandFirstAbstractView = ToInt(CommandId::FirstAbstractView);
inline constexpr int kCommandCopyUrl = ToInt(CommandId::PopupCopyUrl);
inline constexpr size_t kMenuViewLimit = 20;

// "type\t language size" for one view.
std::string ViewEntryText(const CGopherView& view);
// The first 20 views as entries with ids firstId + i.
std::vector<PopupEntry> ViewEntries(const CGopherItem& item, int firstId);

std::vector<PopupEntry> AttributeMenuEntries(const CGopherItem& item);
std::vector<PopupEntry> FetchMenuEntries();

} // namespace corvane
