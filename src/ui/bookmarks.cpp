// The Bookmarks commands of the window: the list's file work is
// browser/bookmark_list's, the window lays itself out anew after it.
#include "browser/bookmark_list.h"

#include "items/gopher_menu.h"
#include "ui/dialogs/bookmark_edit_dialog.h"
#include "ui/gopher_frame.h"

namespace corvane {

// --- the frame's bookmark operations: the list's file work, then the view ---

bool CGopherFrame::OfferSave() {
    return OfferBookmarkSave(state_);
}

bool CGopherFrame::ResetBookmarks() {
    const bool reset = corvane::ResetBookmarks(state_);
    if (reset && state_.ShowingBookmarks())
        RelayoutClient();
    return reset;
}

bool CGopherFrame::SaveBookmarks(bool alwaysAsk) {
    return corvane::SaveBookmarks(state_, alwaysAsk);
}

bool CGopherFrame::LoadBookmarks(const std::string* path) {
    return corvane::LoadBookmarks(state_, path);
}

bool CGopherFrame::AppendBookmarks(const std::string* path) {
    return corvane::AppendBookmarks(state_, path);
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
    ResetBookmarks();
    RetitleBookmarks();
    state_.Select(-1);
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdCreateBookmark() {
    RunBookmarkDialog(this, nullptr, -1, state_.Bookmarks());
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdEditBookmark() {
    CGopherItem* item = state_.ShowingBookmarks() ? LineItem(state_.SelectedLine()) : nullptr;
    if (!item) {
        Beep();
        return;
    }
    std::unique_ptr<CGopherItem> replaced;
    RunBookmarkDialog(this, item, state_.SelectedLine(), state_.Bookmarks(), &replaced);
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

void CGopherFrame::CmdSaveBookmarks(bool alwaysAsk) {
    SaveBookmarks(alwaysAsk);
    state_.Select(-1);
    UpdateCommandStates();
    RetitleBookmarks();
    RelayoutClient();
}

void CGopherFrame::CmdInitialBookmarks() {
    const std::string path = state_.Settings().InitialBookMarks;
    if (path.empty())
        return;
    LoadBookmarks(&path);
    RetitleBookmarks();
}

} // namespace corvane
