// Bookmark files ("*.gbm"): link records one after another, nothing else.
#pragma once

#include "browser/browser_state.h"
#include "platform/desktop.h"

#include <cstdio>
#include <optional>
#include <string>

namespace corvane {

class CGopherMenu;

// The open or save dialog for bookmark files.
FileDialogRequest BookmarkFileRequest(bool save);
std::optional<std::string> ChooseBookmarkFile(bool save);

// Opens a bookmark file for reading; nullptr when it cannot be opened or is
// no regular file (a directory or a device holds no bookmarks, and a pipe
// would stall the window).
std::FILE* OpenBookmarkFile(const std::string& path);

// The same file opened afresh when `path` now names another file than the
// one `file` reads (it was replaced meanwhile); else `file` itself.
std::FILE* ReopenIfReplaced(std::FILE* file, const std::string& path);

// Appends every complete record of the file to `list`.
void ReadBookmarks(std::FILE* file, CGopherMenu& list);

// Writes the list's records to `path` through a temporary file in the same
// directory renamed over the old one; false (and the old file untouched)
// when anything fails.
bool WriteBookmarkFile(const std::string& path, const CGopherMenu& list);

} // namespace corvane
