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

// Only saving asks before overwriting; opening uses the same filter, extension and starting
// directory.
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

// An empty result means either that there is no desktop or that the user cancelled, and callers
// treat both as giving up.
std::optional<std::string> ChooseBookmarkFile(bool save) {
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return std::nullopt;
    return desktop->ChooseFile(BookmarkFileRequest(save));
}

// --- the frame's bookmark operations ---

bool CGopherFrame::OfferSave() {
    const BoxAnswer answer = ShowBox("Do you wish to save the menu " + state_.Bookmarks().title,
                                     "Menu not Saved", BoxIcon::None, BoxButtons::YesNoCancel);
    // "Yes" permits going on only if the save succeeds, so a cancelled file dialog or a failed
    // write protects the list just as "Cancel" does.
    if (answer == BoxAnswer::Yes)
        return SaveBookmarks(false);
    return answer == BoxAnswer::No;
}

// Returns false only when unsaved changes exist and the offer was cancelled or its save failed;
// the list is then untouched. An unchanged list is cleared without a question.
bool CGopherFrame::ResetBookmarks() {
    if (state_.Bookmarks().changeCount != 0 && !OfferSave())
        return false;
    state_.ClearBookmarkList();
    if (state_.ShowingBookmarks())
        RelayoutClient();
    return true;
}

bool CGopherFrame::SaveBookmarks(bool alwaysAsk) {
    CGopherMenu& bookmarks = state_.Bookmarks();
    // A list that has never had a file is asked for one even by a plain save.
    if (alwaysAsk || bookmarks.fileName.empty()) {
        std::optional<std::string> path = ChooseBookmarkFile(true);
        if (!path)
            return false;
        bookmarks.fileName = *path;
    }
    if (!WriteBookmarkFile(bookmarks.fileName, bookmarks)) {
        ShowBox("Could not open that file", kInternalErrorCaption, BoxIcon::Warning,
                BoxButtons::Ok);
        return false;
    }
    // Cleared only after a successful write, so a failed save still leads to the save offer later.
    bookmarks.changeCount = 0;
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

// A null path means that the user is to choose; a given path is taken as it is, without a dialog.
std::optional<std::string> CGopherFrame::BookmarkFilePath(const std::string* path) {
    if (path)
        return *path;
    return ChooseBookmarkFile(false);
}

bool CGopherFrame::LoadBookmarks(const std::string* path) {
    const std::optional<std::string> chosen = BookmarkFilePath(path);
    if (!chosen)
        return false;
    // Opened before the current list is cleared, so a file that cannot be read costs the user
    // nothing.
    std::FILE* file = OpenBookmarkFileToRead(*chosen);
    if (!file)
        return false;
    // Refusing the save offer abandons the load, and the file opened above has to be closed on
    // this way out.
    if (!ResetBookmarks()) {
        std::fclose(file);
        return false;
    }
    // "Yes" in the save offer may just have replaced this very file; the
    // list is to hold what the file holds now.
    file = ReopenIfReplaced(file, *chosen);
    CGopherMenu& bookmarks = state_.Bookmarks();
    ReadBookmarks(file, bookmarks);
    std::fclose(file);
    bookmarks.fileName = *chosen;
    // Set after the reading, so that the fresh list counts as unchanged whatever the reading did
    // to the counter.
    bookmarks.changeCount = 0;
    bookmarks.savedTopLine = 0;
    return true;
}

bool CGopherFrame::AppendBookmarks(const std::string* path) {
    const std::optional<std::string> chosen = BookmarkFilePath(path);
    if (!chosen)
        return false;
    std::FILE* file = OpenBookmarkFileToRead(*chosen);
    if (!file)
        return false;
    // Adds to the current list without clearing it or offering a save, and the list keeps its own
    // file name rather than taking that of the appended file.
    ReadBookmarks(file, state_.Bookmarks());
    std::fclose(file);
    // The list now differs from its file, so the next reset will offer to save it.
    state_.Bookmarks().changeCount = 1;
    return true;
}

void CGopherFrame::RetitleBookmarks() {
    state_.RetitleBookmarks();
}

// --- the commands of the "&Bookmarks" menu ---

void CGopherFrame::CmdMarkItem() {
    if (state_.MarkItem())
        RelayoutClient();
}

void CGopherFrame::CmdMarkMenu() {
    if (state_.MarkMenu())
        RelayoutClient();
}

void CGopherFrame::CmdRemoveBookmark() {
    if (state_.RemoveBookmark())
        RelayoutClient();
}

void CGopherFrame::CmdClearBookmarks() {
    // The answer is not needed: even when the user cancels and the list stays, the selection is
    // dropped and the window is brought up to date.
    ResetBookmarks();
    RetitleBookmarks();
    state_.Select(-1);
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdCreateBookmark() {
    RunBookmarkDialog(this, nullptr, -1, state_.Bookmarks());
    // The window may be closed while the dialog is running, and a closed one must not be laid out
    // again.
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdEditBookmark() {
    // Editing applies only to a line of the displayed bookmark list; with another menu showing, or
    // no item on the line, the command just beeps.
    CGopherItem* item = state_.ShowingBookmarks() ? LineItem(state_.SelectedLine()) : nullptr;
    if (!item) {
        Beep();
        return;
    }
    std::unique_ptr<CGopherItem> replaced;
    RunBookmarkDialog(this, item, state_.SelectedLine(), state_.Bookmarks(), &replaced);
    // The replaced item is released only after the dialog has returned, so it outlives the dialog
    // that was given a pointer to it.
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
    state_.Select(-1);
    UpdateCommandStates();
    RelayoutClient();
}

// The steps after the save run whatever its outcome, so a cancelled save also clears the
// selection.
void CGopherFrame::CmdSaveBookmarks(bool alwaysAsk) {
    SaveBookmarks(alwaysAsk);
    state_.Select(-1);
    UpdateCommandStates();
    RetitleBookmarks();
    RelayoutClient();
}

// No configured file means that nothing is loaded and the title stays as it is. A path that fails
// to load is reported by LoadBookmarks, and the title is still refreshed.
void CGopherFrame::CmdInitialBookmarks() {
    const std::string path = state_.Settings().InitialBookMarks;
    if (path.empty())
        return;
    LoadBookmarks(&path);
    RetitleBookmarks();
}

} // namespace corvane
