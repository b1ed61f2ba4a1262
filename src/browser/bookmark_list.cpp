#include "browser/bookmark_list.h"

#include "browser/bookmark_file.h"
#include "browser/browser_state.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"
#include "platform/paths.h"

namespace corvane {

namespace {

// The file opened for reading, or nothing after telling the user.
BookmarkFileHandle OpenToRead(const std::string& path) {
    BookmarkFileHandle file = OpenBookmarkFile(path);
    if (!file)
        ShowBox(CatalogueFormat("Could not open menu file: %1", {path}), kInternalErrorCaption,
                BoxIcon::Warning, BoxButtons::Ok);
    return file;
}

// The file `path` names, or the open dialog chose, opened for reading;
// empty when the dialog was cancelled or the file could not be opened.
BookmarkFileHandle OpenChosen(const std::string* path, std::string& chosen) {
    const std::optional<std::string> asked = path ? *path : ChooseBookmarkFile(false);
    if (!asked)
        return nullptr;
    chosen = *asked;
    return OpenToRead(chosen);
}

// Whether to write over `path`: at once when it is as the list last read
// or wrote it (or is gone), else when the user says so, since another
// instance or program has saved to it meanwhile.
bool OverwriteChangedFile(const std::string& path, const std::optional<FileStamp>& known) {
    const std::optional<FileStamp> now = StampOfPath(path);
    if (!known || !now || *now == *known)
        return true;
    return ShowBox(
               CatalogueFormat("The file %1 was changed since the bookmarks were read from it or "
                               "saved to it.\nDo you wish to write over it?",
                               {path}),
               kFileChangedCaption, BoxIcon::Exclamation, BoxButtons::YesNo) == BoxAnswer::Yes;
}

} // namespace

FileDialogRequest BookmarkFileRequest(bool save) {
    FileDialogRequest request;
    request.save = save;
    request.filters = {{CatalogueKey("Gopher Book Marks (*.gbm)"), "*.gbm"}};
    request.defaultExtension = "gbm";
    request.initialDirectory = WindowsDirectory();
    request.overwritePrompt = save;
    request.hideReadOnly = true;
    return request;
}

std::optional<std::string> ChooseBookmarkFile(bool save) {
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return std::nullopt;
    return desktop->ChooseFile(BookmarkFileRequest(save));
}

bool OfferBookmarkSave(BrowserState& state) {
    const BoxAnswer answer =
        ShowBox(CatalogueFormat("Do you wish to save the menu %1", {state.Bookmarks().title}),
                "Menu not Saved", BoxIcon::None, BoxButtons::YesNoCancel);
    if (answer == BoxAnswer::Yes)
        return SaveBookmarks(state, false);
    return answer == BoxAnswer::No;
}

bool ResetBookmarks(BrowserState& state) {
    if (state.Bookmarks().changeCount != 0 && !OfferBookmarkSave(state))
        return false;
    state.ClearBookmarkList();
    return true;
}

bool SaveBookmarks(BrowserState& state, bool alwaysAsk) {
    CGopherMenu& bookmarks = state.Bookmarks();
    std::optional<FileStamp>& stamp = state.BookmarkFileStamp();
    if (alwaysAsk || bookmarks.fileName.empty()) {
        std::optional<std::string> path = ChooseBookmarkFile(true);
        if (!path)
            return false;
        // The dialog asked before overwriting whatever is there.
        bookmarks.fileName = *path;
        stamp.reset();
    } else if (!OverwriteChangedFile(bookmarks.fileName, stamp)) {
        return false;
    }
    if (!WriteBookmarkFile(bookmarks.fileName, bookmarks, &stamp)) {
        ShowBox("Could not open that file", kInternalErrorCaption, BoxIcon::Warning,
                BoxButtons::Ok);
        return false;
    }
    bookmarks.changeCount = 0;
    return true;
}

bool LoadBookmarks(BrowserState& state, const std::string* path) {
    std::string chosen;
    BookmarkFileHandle file = OpenChosen(path, chosen);
    if (!file || !ResetBookmarks(state))
        return false;
    // "Yes" in the save offer may just have replaced this very file; the
    // list is to hold what the file holds now.
    file = ReopenIfReplaced(std::move(file), chosen);
    CGopherMenu& bookmarks = state.Bookmarks();
    ReadBookmarks(file.get(), bookmarks);
    state.BookmarkFileStamp() = StampOfDescriptor(fileno(file.get()));
    bookmarks.fileName = chosen;
    bookmarks.changeCount = 0;
    bookmarks.savedTopLine = 0;
    return true;
}

bool AppendBookmarks(BrowserState& state, const std::string* path) {
    std::string chosen;
    BookmarkFileHandle file = OpenChosen(path, chosen);
    if (!file)
        return false;
    ReadBookmarks(file.get(), state.Bookmarks());
    state.Bookmarks().changeCount = 1;
    return true;
}

} // namespace corvane
