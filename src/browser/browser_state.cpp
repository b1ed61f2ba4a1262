#include "browser/browser_state.h"

#include "items/item_images.h"
#include "platform/desktop.h"

namespace corvane {

std::string BookmarkListTitle(const std::string& fileName) {
    return fileName.empty() ? std::string(kUntitledBookmarksTitle)
                            : "Book Marks [" + fileName + "]";
}

std::unique_ptr<CGopherItem> MakeHomeItem(const CGopherSetup& settings) {
    return std::make_unique<CGopherDirItem>(settings.TopTitle,
                                            static_cast<uint16_t>(settings.GopherPort),
                                            settings.GopherServer, settings.GopherSelector);
}

BrowserState::BusyScope::BusyScope(BrowserState& state) : state_(state) {
    ++state_.busyDepth_;
}

BrowserState::BusyScope::~BusyScope() {
    if (--state_.busyDepth_ == 0) {
        state_.menuGraveyard_.clear();
        state_.itemGraveyard_.clear();
    }
}

void BrowserState::Release(std::unique_ptr<CGopherMenu> menu) {
    if (menu && busyDepth_ > 0)
        menuGraveyard_.push_back(std::move(menu));
}

void BrowserState::Release(std::unique_ptr<CGopherItem> item) {
    if (item && busyDepth_ > 0)
        itemGraveyard_.push_back(std::move(item));
}

BrowserState::BrowserState(BrowserWindow& window) : window_(window) {
    // The settings are loaded by their member; the cache starts at 60 s.
    menuCache_.SetReleaser([this](std::unique_ptr<CGopherMenu> menu) { Release(std::move(menu)); });
    // The home item and the empty menu shown until the first Go Home.
    homeItem_ = MakeHomeItem(settings_);
    fetchedMenu_ = std::make_unique<CGopherMenu>(*homeItem_);
    currentMenu_ = fetchedMenu_.get();
    menuCache_.SetRetention(settings_.MenuRetain);
    history_ = std::make_unique<CGopherMenu>();
    history_->title = "History";
    bookmarks_ = std::make_unique<CGopherMenu>();
    bookmarks_->title = kUntitledBookmarksTitle;
}

BrowserState::~BrowserState() {
    menuCache_.SetReleaser(nullptr);
    currentMenu_ = nullptr;
}

CGopherItem* BrowserState::LineItem(int line) const {
    return currentMenu_ && line >= 0 ? currentMenu_->At(line) : nullptr;
}

// --- navigation ---

bool BrowserState::NavigateTo(const CGopherItem& item, bool withHistory, int viewIndex) {
    if (closed_)
        return false;
    BusyScope busy(*this);
    // A copy made before any wait: the item itself may go away meanwhile.
    std::unique_ptr<CGopherItem> copy = item.Clone();
    std::unique_ptr<CGopherMenu> menu;
    if (copy->IsMenuKind())
        menu = menuCache_.TakeMenu(*copy);
    if (!menu) {
        ShowTitle(kGettingItemTitle);
        menu = copy->OpenItem(settings_, viewIndex);
        if (closed_)
            return false; // the window closed during the fetch
    }
    const bool resulted = menu != nullptr;
    if (resulted) {
        if (withHistory)
            history_->Append(copy->Clone());
        LeaveCurrentMenu();
        Release(std::move(fetchedMenu_)); // none is left here; kept safe all the same
        fetchedMenu_ = std::move(menu);
        currentMenu_ = fetchedMenu_.get();
        if (history_->Count() >= 2) {
            std::unique_ptr<CGopherItem> back = history_->At(history_->Count() - 2)->Clone();
            back->SetIcon(kImagePrevious);
            back->SetIconPressed(kImagePreviousPressed);
            currentMenu_->InsertFront(std::move(back));
            previousShown_ = true;
        } else {
            previousShown_ = false;
        }
        specialDepth_ = 0;
        cursor_.ShowMenu(currentMenu_->savedTopLine);
    }
    Changed();
    ShowTitle(currentMenu_->title);
    return resulted;
}

void BrowserState::LeaveCurrentMenu() {
    if (!currentMenu_)
        return;
    if (previousShown_)
        Release(currentMenu_->DetachAt(0));
    if (currentMenu_ == history_.get()) {
        previousShown_ = false;
        return;
    }
    if (currentMenu_ != bookmarks_.get() && fetchedMenu_ && currentMenu_ == fetchedMenu_.get()) {
        if (fetchedMenu_->Count() > 0)
            menuCache_.PutMenu(std::move(fetchedMenu_));
        else
            Release(std::move(fetchedMenu_));
    }
    previousShown_ = false;
}

void BrowserState::PreviousMenu() {
    if (closed_)
        return;
    BusyScope busy(*this);
    int last = history_->Count() - 1;
    if (last < 0)
        return;
    if (last > 0) {
        Release(history_->DetachAt(last));
        --last;
    }
    // NavigateTo works on a clone, so the entry may change meanwhile.
    NavigateTo(*history_->At(last), false, -1);
}

void BrowserState::ShowList(CGopherMenu& list) {
    if (closed_)
        return;
    BusyScope busy(*this);
    if (specialDepth_ == 0) {
        Release(std::move(flipItem_));
        if (currentMenu_ && currentMenu_->sourceItem)
            flipItem_ = currentMenu_->sourceItem->Clone();
        LeaveCurrentMenu();
    }
    ++specialDepth_;
    currentMenu_ = &list;
    cursor_.ShowMenu(list.savedTopLine);
    Changed();
    ShowTitle(list.title);
}

void BrowserState::Flip() {
    if (closed_)
        return;
    BusyScope busy(*this);
    if (specialDepth_ == 0) {
        ShowList(*bookmarks_);
        return;
    }
    if (!flipItem_) {
        Beep(); // the list was opened from a menu that came from no item
        return;
    }
    NavigateTo(*flipItem_, false, -1);
}

void BrowserState::GoHome() {
    if (closed_)
        return;
    BusyScope busy(*this);
    Release(std::move(homeItem_));
    homeItem_ = MakeHomeItem(settings_);
    if (!settings_.GopherServer.empty())
        NavigateTo(*homeItem_, true, -1);
    else
        ShowList(*bookmarks_);
}

// --- selection and scrolling ---

void BrowserState::Select(int line) {
    cursor_.Select(line);
}

void BrowserState::Fit(int visibleLines, int maxLeftColumn) {
    cursor_.Fit(LineCount(), visibleLines, maxLeftColumn);
}

void BrowserState::SaveTopLine() {
    if (currentMenu_)
        currentMenu_->savedTopLine = cursor_.TopLine();
}

int BrowserState::ScrollVertical(int code, int thumb) {
    const int d = cursor_.ScrollVertical(code, thumb);
    if (d != 0)
        SaveTopLine();
    return d;
}

int BrowserState::ScrollHorizontal(int code, int thumb) {
    return cursor_.ScrollHorizontal(code, thumb);
}

void BrowserState::SelectPreviousLine() {
    const int top = cursor_.TopLine();
    cursor_.SelectPrevious(LineCount());
    if (cursor_.TopLine() != top)
        SaveTopLine();
    Changed();
}

void BrowserState::SelectNextLine() {
    const int top = cursor_.TopLine();
    cursor_.SelectNext(LineCount());
    if (cursor_.TopLine() != top)
        SaveTopLine();
    Changed();
}

// --- the bookmark list ---

bool BrowserState::MarkItem() {
    CGopherItem* item = LineItem(SelectedLine());
    if (!item) {
        Beep();
        return false;
    }
    std::unique_ptr<CGopherItem> mark = item->Clone();
    if (IsPreviousLine(SelectedLine())) {
        // The "Previous Menu" line wears the back images; the bookmark
        // shows as the item it is.
        const ItemKindLook& look = LookOfType(mark->type);
        mark->SetIcon(look.icon);
        mark->SetIconPressed(look.iconPressed);
    }
    bookmarks_->Append(std::move(mark));
    return true;
}

bool BrowserState::MarkMenu() {
    if (!currentMenu_ || !currentMenu_->sourceItem) {
        Beep(); // the history and the bookmark list come from no item
        return false;
    }
    bookmarks_->Append(currentMenu_->sourceItem->Clone());
    return true;
}

bool BrowserState::RemoveBookmark() {
    // The selection names a bookmark only while the list is shown.
    if (!ShowingBookmarks() || !LineItem(SelectedLine())) {
        Beep();
        return false;
    }
    Release(bookmarks_->DetachAt(SelectedLine()));
    cursor_.Select(-1);
    Changed();
    return true;
}

void BrowserState::ClearBookmarkList() {
    while (bookmarks_->Count() > 0)
        Release(bookmarks_->DetachAt(bookmarks_->Count() - 1));
    bookmarks_->title = "Untitled";
    bookmarks_->fileName.clear();
    bookmarks_->changeCount = 0;
    bookmarks_->savedTopLine = 0;
    if (ShowingBookmarks()) {
        cursor_.ShowMenu(0);
        Changed();
    }
}

void BrowserState::RetitleBookmarks() {
    bookmarks_->title = BookmarkListTitle(bookmarks_->fileName);
    if (currentMenu_)
        ShowTitle(currentMenu_->title);
}

// --- command states ---

const std::vector<CommandId>& BrowserState::StatefulCommands() {
    static const std::vector<CommandId> ids = {
        CommandId::FetchItem,     CommandId::MarkItem,       CommandId::RemoveBookmark,
        CommandId::EditBookmark,  CommandId::MarkMenu,       CommandId::ShowBookmarks,
        CommandId::HideBookmarks, CommandId::ClearBookmarks,
    };
    return ids;
}

bool BrowserState::CommandEnabled(CommandId id) const {
    const bool selected = SelectedLine() != -1;
    switch (id) {
    case CommandId::FetchItem:
    case CommandId::MarkItem:
        return selected;
    case CommandId::RemoveBookmark:
    case CommandId::EditBookmark:
        return selected && ShowingBookmarks();
    case CommandId::MarkMenu:
        return !ShowingHistory() && !ShowingBookmarks();
    case CommandId::ShowBookmarks:
        return !ShowingBookmarks();
    case CommandId::HideBookmarks:
    case CommandId::ClearBookmarks:
        return ShowingBookmarks();
    default:
        return true;
    }
}

} // namespace corvane
