// The bookmark list of the window: its commands and the save offer. The
// files themselves are read and written by browser/bookmark_file.
#include "ui/bookmarks.h"

#include "browser/bookmark_file.h"
#include "items/gopher_menu.h"
#include "items/item_images.h"
#include "platform/paths.h"
#include "ui/dialogs/bookmark_edit_dialog.h"
#include "ui/gopher_frame.h"

namespace corvane {

std::string BookmarkListTitle(const std::string& fileName) {
    return fileName.empty() ? std::string(kUntitledBookmarksTitle)
                            : "Book Marks [" + fileName + "]";
}

FileDialogRequest BookmarkFileRequest(bool save) {
    FileDialogRequest request;
    request.save = save;
    request.filters = {{"Gopher Book Marks (*.gbm)", "*.gbm"}};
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

// --- the frame's bookmark operations ---

bool CGopherFrame::OfferSave() {
    const BoxAnswer answer = ShowBox("Do you wish to save the menu " + bookmarks->title,
                                     "Menu not Saved", BoxIcon::None, BoxButtons::YesNoCancel);
    if (answer == BoxAnswer::Yes)
        return SaveBookmarks(false);
    return answer == BoxAnswer::No;
}

bool CGopherFrame::ResetBookmarks() {
    if (!bookmarks)
        return true;
    if (bookmarks->changeCount != 0 && !OfferSave())
        return false;
    while (bookmarks->Count() > 0)
        Release(bookmarks->DetachAt(bookmarks->Count() - 1));
    bookmarks->title = "Untitled";
    bookmarks->fileName.clear();
    bookmarks->changeCount = 0;
    bookmarks->savedTopLine = 0;
    if (currentMenu == bookmarks.get()) {
        selectedLine = -1;
        topLine = 0;
        UpdateCommandStates();
        RelayoutClient();
    }
    return true;
}

bool CGopherFrame::SaveBookmarks(bool alwaysAsk) {
    if (alwaysAsk || bookmarks->fileName.empty()) {
        std::optional<std::string> path = ChooseBookmarkFile(true);
        if (!path)
            return false;
        bookmarks->fileName = *path;
    }
    if (!WriteBookmarkFile(bookmarks->fileName, *bookmarks)) {
        ShowBox("Could not open that file", kInternalErrorCaption, BoxIcon::Warning,
                BoxButtons::Ok);
        return false;
    }
    bookmarks->changeCount = 0;
    return true;
}

namespace {

// The file opened for reading, or nothing after telling the user.
std::FILE* OpenBookmarkFileToRead(const std::string& path) {
    std::FILE* file = OpenBookmarkFile(path);
    if (!file)
        ShowBox("Could not open menu file: " + path, kInternalErrorCaption, BoxIcon::Warning,
                BoxButtons::Ok);
    return file;
}

} // namespace

std::optional<std::string> CGopherFrame::BookmarkFilePath(const std::string* path) {
    if (path)
        return *path;
    return ChooseBookmarkFile(false);
}

bool CGopherFrame::LoadBookmarks(const std::string* path) {
    const std::optional<std::string> chosen = BookmarkFilePath(path);
    if (!chosen)
        return false;
    std::FILE* file = OpenBookmarkFileToRead(*chosen);
    if (!file)
        return false;
    if (!ResetBookmarks()) {
        std::fclose(file);
        return false;
    }
    // "Yes" in the save offer may just have replaced this very file; the
    // list is to hold what the file holds now.
    file = ReopenIfReplaced(file, *chosen);
    ReadBookmarks(file, *bookmarks);
    std::fclose(file);
    bookmarks->fileName = *chosen;
    bookmarks->changeCount = 0;
    bookmarks->savedTopLine = 0;
    return true;
}

bool CGopherFrame::AppendBookmarks(const std::string* path) {
    const std::optional<std::string> chosen = BookmarkFilePath(path);
    if (!chosen)
        return false;
    std::FILE* file = OpenBookmarkFileToRead(*chosen);
    if (!file)
        return false;
    ReadBookmarks(file, *bookmarks);
    std::fclose(file);
    bookmarks->changeCount = 1;
    return true;
}

void CGopherFrame::RetitleBookmarks() {
    bookmarks->title = BookmarkListTitle(bookmarks->fileName);
    if (currentMenu)
        SetWindowTitleBytes(currentMenu->title);
}

// --- the commands of the "&Bookmarks" menu ---

void CGopherFrame::CmdMarkItem() {
    CGopherItem* item = LineItem(selectedLine);
    if (!item) {
        Beep();
        return;
    }
    std::unique_ptr<CGopherItem> mark = item->Clone();
    if (selectedLine == 0 && previousShown) {
        // The "Previous Menu" line wears the back images; the bookmark
        // shows as the item it is.
        const ItemKindLook& look = LookOfType(mark->type);
        mark->SetIcon(look.icon);
        mark->SetIconPressed(look.iconPressed);
    }
    bookmarks->Append(std::move(mark));
    RelayoutClient();
}

void CGopherFrame::CmdMarkMenu() {
    if (!currentMenu || !currentMenu->sourceItem) {
        Beep(); // the history and the bookmark list come from no item
        return;
    }
    bookmarks->Append(currentMenu->sourceItem->Clone());
    RelayoutClient();
}

void CGopherFrame::CmdRemoveBookmark() {
    // The selection names a bookmark only while the list is shown.
    if (currentMenu != bookmarks.get() || !LineItem(selectedLine)) {
        Beep();
        return;
    }
    Release(bookmarks->DetachAt(selectedLine));
    selectedLine = -1;
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdClearBookmarks() {
    ResetBookmarks();
    RetitleBookmarks();
    selectedLine = -1;
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdCreateBookmark() {
    RunBookmarkDialog(this, nullptr, -1, *bookmarks);
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdEditBookmark() {
    CGopherItem* item = currentMenu == bookmarks.get() ? LineItem(selectedLine) : nullptr;
    if (!item) {
        Beep();
        return;
    }
    std::unique_ptr<CGopherItem> replaced;
    RunBookmarkDialog(this, item, selectedLine, *bookmarks, &replaced);
    Release(std::move(replaced));
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdLoadBookmarks(bool append) {
    if (append)
        AppendBookmarks(nullptr);
    else
        LoadBookmarks(nullptr);
    RetitleBookmarks();
    selectedLine = -1;
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdSaveBookmarks(bool alwaysAsk) {
    SaveBookmarks(alwaysAsk);
    selectedLine = -1;
    UpdateCommandStates();
    RetitleBookmarks();
    RelayoutClient();
}

void CGopherFrame::CmdInitialBookmarks() {
    if (settings.InitialBookMarks.empty())
        return;
    const std::string path = settings.InitialBookMarks;
    LoadBookmarks(&path);
    RetitleBookmarks();
}

} // namespace corvane
