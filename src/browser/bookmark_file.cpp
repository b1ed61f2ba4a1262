/*
 * Reads and writes bookmark files as link records through C streams. A caller opens the file, may
 * reopen it if the path has come to name another one, and then reads; the handle owns the stream
 * throughout. Writing builds the whole text in memory before the replacement is created, so a
 * record that fails leaves the path alone.
 */
#include "browser/bookmark_file.h"

#include "items/gopher_menu.h"
#include "items/link_record.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/file_replace.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

BookmarkFileHandle OpenBookmarkFile(const std::string& path) {
    // A pipe or device must not hold up the window.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    // Binary: the reader takes CR LF and LF line ends alike.
    std::FILE* file = fdopen(fd, "rb");
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (!file)
        ::close(fd);
    return BookmarkFileHandle(file);
}

BookmarkFileHandle ReopenIfReplaced(BookmarkFileHandle file, const std::string& path) {
    struct stat opened {};
    struct stat now {};
    if (!file || fstat(fileno(file.get()), &opened) != 0 || stat(path.c_str(), &now) != 0)
        return file;
    // A file put in place of the old one has another inode; one changed in place keeps its handle.
    if (opened.st_dev == now.st_dev && opened.st_ino == now.st_ino)
        return file;
    BookmarkFileHandle fresh = OpenBookmarkFile(path);
    return fresh ? std::move(fresh) : std::move(file);
}

void ReadBookmarks(std::FILE* file, CGopherMenu& list, int limit) {
    int read = 0;
    while (list.Count() < limit) {
        if (!ReadLinkRecord(file, &list))
            return;
        ++read;
    }
    // A throwaway list takes the probe record, so the caller's list stays within the limit.
    CGopherMenu rest;
    if (ReadLinkRecord(file, &rest))
        ShowSorryNote(
            CatalogueFormat("This bookmark file was cut after %1 records", {std::to_string(read)}));
}

bool WriteBookmarkFile(const std::string& path, const CGopherMenu& list,
                       std::optional<FileStamp>* written) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* buffer = open_memstream(&data, &size);
    if (!buffer)
        return false;
    bool ok = true;
    for (const auto& item : list.items)
        ok = ok && item->WriteLinkRecord(buffer);
    // Closed even after a failed record, and before the data is used: only a flush or close makes
    // data and size valid.
    ok = std::fclose(buffer) == 0 && ok;
    std::string contents;
    if (ok && data)
        contents.assign(data, size);
    std::free(data);
    if (!ok)
        return false;
    FileReplacement replacement(path, 0600);
    if (!replacement.Create() || replacement.Commit(contents) != FileReplacement::Result::Replaced)
        return false;
    if (written)
        *written = replacement.Stamp();
    return true;
}

} // namespace corvane
