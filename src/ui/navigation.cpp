// Opening items in the window, the history, "Previous Menu", and showing the
// history and bookmark lists in place of a menu.
#include "ui/navigation.h"

#include "items/gopher_menu.h"
#include "platform/desktop.h"
#include "ui/gopher_frame.h"

namespace corvane {

std::unique_ptr<CGopherItem> MakeHomeItem(const CGopherSetup& settings) {
    return std::make_unique<CGopherDirItem>(settings.TopTitle,
                                            static_cast<uint16_t>(settings.GopherPort),
                                            settings.GopherServer, settings.GopherSelector);
}

bool CGopherFrame::NavigateTo(const CGopherItem& item, bool withHistory, int viewIndex) {
    if (closed_)
        return false;
    BusyScope busy(*this);
    // A copy made before any wait: the item itself may go away meanwhile.
    std::unique_ptr<CGopherItem> copy = item.Clone();
    std::unique_ptr<CGopherMenu> menu;
    if (copy->IsMenuKind())
        menu = menuCache.TakeMenu(*copy);
    if (!menu) {
        SetWindowTitleBytes(kGettingItemTitle);
        menu = copy->OpenItem(settings, viewIndex);
        if (closed_)
            return false; // the window closed during the fetch
    }
    const bool resulted = menu != nullptr;
    if (resulted) {
        if (withHistory)
            history->Append(copy->Clone());
        LeaveCurrentMenu();
        Release(std::move(fetchedMenu_)); // none is left here; kept safe all the same
        fetchedMenu_ = std::move(menu);
        currentMenu = fetchedMenu_.get();
        if (history->Count() >= 2) {
            std::unique_ptr<CGopherItem> back = history->At(history->Count() - 2)->Clone();
            back->SetIcon(kImagePrevious);
            back->SetIconPressed(kImagePreviousPressed);
            currentMenu->InsertFront(std::move(back));
            previousShown = 1;
        } else {
            previousShown = 0;
        }
        selectedLine = -1;
        specialDepth = 0;
        topLine = currentMenu->savedTopLine;
    }
    UpdateCommandStates();
    SetWindowTitleBytes(currentMenu->title);
    return resulted;
}

void CGopherFrame::LeaveCurrentMenu() {
    if (!currentMenu)
        return;
    if (previousShown)
        Release(currentMenu->DetachAt(0));
    if (currentMenu == history.get()) {
        previousShown = 0;
        return;
    }
    if (currentMenu != bookmarks.get() && fetchedMenu_ && currentMenu == fetchedMenu_.get()) {
        if (fetchedMenu_->Count() > 0)
            menuCache.PutMenu(std::move(fetchedMenu_));
        else
            Release(std::move(fetchedMenu_));
    }
    previousShown = 0;
}

void CGopherFrame::PreviousMenu() {
    if (closed_)
        return;
    BusyScope busy(*this);
    int last = history->Count() - 1;
    if (last < 0)
        return;
    if (last > 0) {
        Release(history->DetachAt(last));
        --last;
    }
    // NavigateTo works on a clone, so the entry may change meanwhile.
    NavigateTo(*history->At(last), false, -1);
    RelayoutClient();
}

void CGopherFrame::ShowList(CGopherMenu* list) {
    if (closed_ || !list)
        return;
    BusyScope busy(*this);
    if (specialDepth == 0) {
        Release(std::move(flipItem));
        if (currentMenu && currentMenu->sourceItem)
            flipItem = currentMenu->sourceItem->Clone();
        LeaveCurrentMenu();
    }
    specialDepth = static_cast<int16_t>(specialDepth + 1);
    selectedLine = -1;
    currentMenu = list;
    topLine = list->savedTopLine;
    UpdateCommandStates();
    SetWindowTitleBytes(list->title);
    RelayoutClient();
}

void CGopherFrame::Flip() {
    if (closed_)
        return;
    BusyScope busy(*this);
    if (specialDepth == 0) {
        ShowList(bookmarks.get());
        return;
    }
    if (!flipItem) {
        Beep(); // the list was opened from a menu that came from no item
        return;
    }
    NavigateTo(*flipItem, false, -1);
    RelayoutClient();
}

void CGopherFrame::GoHome() {
    if (closed_)
        return;
    BusyScope busy(*this);
    Release(std::move(homeItem));
    homeItem = MakeHomeItem(settings);
    if (!settings.GopherServer.empty()) {
        NavigateTo(*homeItem, true, -1);
        RelayoutClient();
    } else {
        ShowList(bookmarks.get());
    }
}

} // namespace corvane
