// The Bookmarks commands of the window: the list's file work is
// browser/bookmark_list's, the window lays itself out anew after it.
#include "browser/bookmark_list.h"

#include "items/gopher_menu.h"
#include "ui/dialogs/bookmark_edit_dialog.h"
#include "ui/gopher_frame.h"

namespace corvane {

// --- the frame's bookmark operations: the list's file work, then the view ---

bool CGopherFrame::OfferSave() {
    return OfferBookmarkSave(State());
}

bool CGopherFrame::ResetBookmarks() {
    // The qualified name picks the list's function; unqualified, the lookup would stop at this
    // member of the same name.
    const bool reset = corvane::ResetBookmarks(State());
    // The list can be reset while another menu is on screen, and then the layout has nothing new
    // to show.
    if (reset && State().ShowingBookmarks())
        RelayoutClient();
    return reset;
}

bool CGopherFrame::SaveBookmarks(bool alwaysAsk) {
    return corvane::SaveBookmarks(State(), alwaysAsk);
}

bool CGopherFrame::LoadBookmarks(const std::string* path) {
    return corvane::LoadBookmarks(State(), path);
}

bool CGopherFrame::AppendBookmarks(const std::string* path) {
    return corvane::AppendBookmarks(State(), path);
}

void CGopherFrame::RetitleBookmarks() {
    State().RetitleBookmarks();
}

// --- the commands of the "&Bookmarks" menu ---

void CGopherFrame::CmdMarkItem() {
    if (State().MarkItem())
        RelayoutClient();
}

void CGopherFrame::CmdMarkMenu() {
    if (State().MarkMenu())
        RelayoutClient();
}

void CGopherFrame::CmdRemoveBookmark() {
    if (State().RemoveBookmark())
        RelayoutClient();
}

// The steps after the reset run whatever it returned, so the selection goes even if the list was
// kept. Selecting -1 comes before UpdateCommandStates so that the commands are judged with no line
// selected.
void CGopherFrame::CmdClearBookmarks() {
    ResetBookmarks();
    RetitleBookmarks();
    State().Select(-1);
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdCreateBookmark() {
    RunBookmarkDialog(this, nullptr, -1, State().Bookmarks());
    // The dialog runs its own event loop, in which this window may be closed; a closed window is
    // not laid out again.
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdEditBookmark() {
    // Only a line of the bookmark list on screen can be edited. With another menu showing, or no
    // item on the line, the command just beeps.
    CGopherItem* item = State().ShowingBookmarks() ? LineItem(State().SelectedLine()) : nullptr;
    if (!item) {
        Beep();
        return;
    }
    std::unique_ptr<CGopherItem> replaced;
    // The old bookmark comes back through `replaced`, so it outlives the dialog and goes to
    // Release instead of being deleted with it.
    RunBookmarkDialog(this, item, State().SelectedLine(), State().Bookmarks(), &replaced);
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
    State().Select(-1);
    UpdateCommandStates();
    RelayoutClient();
}

void CGopherFrame::CmdSaveBookmarks(bool alwaysAsk) {
    SaveBookmarks(alwaysAsk);
    State().Select(-1);
    UpdateCommandStates();
    RetitleBookmarks();
    RelayoutClient();
}

// An empty setting leaves the list as it is. Unlike CmdLoadBookmarks, this neither changes the
// selection nor lays out the window.
void CGopherFrame::CmdInitialBookmarks() {
    const std::string path = State().Settings().InitialBookMarks;
    if (path.empty())
        return;
    LoadBookmarks(&path);
    RetitleBookmarks();
}

} // namespace corvane
