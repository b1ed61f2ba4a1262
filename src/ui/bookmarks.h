// The bookmark list's title and its file dialogs; the files themselves are
// read and written by browser/bookmark_file.h.
#pragma once

#include "platform/desktop.h"

#include <optional>
#include <string>

namespace corvane {

inline constexpr const char* kUntitledBookmarksTitle = "Book Marks [Untitled]";

// "Book Marks [Untitled]", or "Book Marks [" + the file name + "]".
std::string BookmarkListTitle(const std::string& fileName);

// The open or save dialog for bookmark files.
FileDialogRequest BookmarkFileRequest(bool save);
std::optional<std::string> ChooseBookmarkFile(bool save);

} // namespace corvane
