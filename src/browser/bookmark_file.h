// Bookmark files ("*.gbm"): link records one after another, nothing else.
#pragma once

#include "items/gopher_menu.h"
#include "platform/file_replace.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

// A bookmark file open for reading; closed when it goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using BookmarkFileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a bookmark file for reading; empty when it cannot be opened or is
// no regular file (a directory or a device holds no bookmarks, and a pipe
// would stall the window).
BookmarkFileHandle OpenBookmarkFile(const std::string& path);

// The same file opened afresh when `path` now names another file than the
// one `file` reads (it was replaced meanwhile); else `file` itself.
BookmarkFileHandle ReopenIfReplaced(BookmarkFileHandle file, const std::string& path);

// Appends the complete records of the file to `list` while it holds fewer
// than `limit` entries (as many as a menu may hold); a record left over
// is reported, as a menu cut short is.
void ReadBookmarks(std::FILE* file, CGopherMenu& list, int limit = kMenuEntryLimit);

// Writes the list's records to `path` with the file-replace helper: a link
// of the user's is replaced where it leads, an existing file keeps its
// mode, a new one is made 0600 (bookmarks hold search words). False, and the
// old file untouched, when anything fails; `written` gets the new file's
// stamp.
bool WriteBookmarkFile(const std::string& path, const CGopherMenu& list,
                       std::optional<FileStamp>* written = nullptr);

} // namespace corvane
