// The bookmark list's title and its file dialogs; the files themselves are
// read and written by browser/bookmark_file.h.
#pragma once

#include "browser/browser_state.h"
#include "platform/desktop.h"

#include <optional>
#include <string>

namespace corvane {

class CGopherMenu;

// The open or save dialog for bookmark files.
FileDialogRequest BookmarkFileRequest(bool save);
std::optional<std::string> ChooseBookmarkFile(bool save);

} // namespace corvane
