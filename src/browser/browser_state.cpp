/*
 * Carries out what a browser window or tab does with menus: opening items, going back and forward,
 * showing the history and bookmark lists, moving the cursor, running pop-up commands and closing.
 * An item passes through Navigate, which turns away text lines and diverts links, to NavigateOnce,
 * which takes the menu from the cache or fetches it and then makes it current. While a fetch
 * waits, ListingStarted and ListingEnded keep the list of arriving menus, and Shown and
 * ActiveCursor choose between the newest of those and the current menu. A fetch lets other
 * operations run, so state read before it may have changed afterwards. What is replaced goes
 * through Release inside a BusyScope instead of being destroyed on the spot.
 */
#include "browser/browser_state.h"

#include "browser/menu_lines.h"
#include "items/gopher_url.h"
#include "items/item_images.h"
#include "net/connection_table.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/fiber.h"
#include "viewers/launched_viewers.h"

#include <algorithm>

namespace corvane {

// One counter for the whole program, so the ticks of several BrowserState objects add up in it.
uint16_t TickCounter = 0;

std::string BookmarkListTitle(const std::string& fileName) {
    return fileName.empty() ? CatalogueText(kUntitledBookmarksTitle)
                            : CatalogueFormat("Book Marks [%1]", {fileName});
}

std::unique_ptr<CGopherItem> MakeHomeItem(const CGopherSetup& settings) {
    return std::make_unique<CGopherDirItem>(settings.TopTitle,
                                            static_cast<uint16_t>(settings.GopherPort),
                                            settings.GopherServer, settings.GopherSelector);
}

// The value from BeginBusy is kept and handed back to EndBusy. Scopes nest: Flip opens one and
// then calls ShowList, which opens its own.
BrowserState::BusyScope::BusyScope(BrowserState& state)
    : shared_(state.shared_), start_(shared_.BeginBusy()) {}

BrowserState::BusyScope::~BusyScope() {
    shared_.EndBusy(start_);
}

void BrowserState::Release(std::unique_ptr<CGopherMenu> menu) {
    shared_.Release(std::move(menu));
}

// The pointer may be null: ShowList passes flipItem_ here even before any list has been shown.
void BrowserState::Release(std::unique_ptr<CGopherItem> item) {
    shared_.Release(std::move(item));
}

// ownShared_ is declared before shared_ in the class, so it is built by the time the reference
// binds to it. The members must keep that order.
BrowserState::BrowserState(BrowserWindow& window)
    : window_(window), ownShared_(std::make_unique<BrowserShared>()), shared_(*ownShared_) {
    Init();
}

BrowserState::BrowserState(BrowserWindow& window, BrowserShared& shared)
    : window_(window), shared_(shared) {
    Init();
}

void BrowserState::Init() {
    // The home item and the empty menu shown until the first Go Home.
    homeItem_ = MakeHomeItem(Settings());
    // Built from the home item, which therefore has to exist first. currentMenu_ is a plain
    // pointer into this owner, so whoever moves fetchedMenu_ away must point currentMenu_
    // elsewhere.
    fetchedMenu_ = std::make_unique<CGopherMenu>(*homeItem_);
    currentMenu_ = fetchedMenu_.get();
    history_ = std::make_unique<CGopherMenu>();
    history_->title = CatalogueText("History");
    shared_.AddListingWatcher(this);
}

BrowserState::~BrowserState() {
    // The shared part can outlive this state, so the registration has to go before the members
    // that the watcher calls use.
    shared_.RemoveListingWatcher(this);
    currentMenu_ = nullptr;
}

// A negative line gives null, so callers can pass a selection of -1 without testing it first.
CGopherItem* BrowserState::LineItem(int line) const {
    CGopherMenu* shown = Shown();
    return shown && line >= 0 ? shown->At(line) : nullptr;
}

// --- navigation ---

bool BrowserState::NavigateTo(const CGopherItem& item, bool withHistory, int viewIndex,
                              bool reload) {
    return Navigate(item, withHistory, viewIndex, reload, false);
}

bool BrowserState::Navigate(const CGopherItem& item, bool withHistory, int viewIndex, bool reload,
                            bool keepForward) {
    if (closed_ || IsTextLine(item))
        return false;
    if (std::optional<std::string> url = WebLinkUrl(item))
        return OpenLink(*url, withHistory, item.displayName);
    return NavigateOnce(item, withHistory, viewIndex, reload, keepForward);
}

bool BrowserState::OpenLink(const std::string& url, bool withHistory, const std::string& name) {
    const LinkRoute route = RouteOfLink(url);
    if (route == LinkRoute::Gopher) {
        GopherUrl parsed;
        std::string error;
        if (!ParseGopherUrl(url, parsed, error)) {
            ShowSorry(CatalogueFormat("The address %1 cannot be opened:\n%2", {url, error}));
            return false;
        }
        // The item goes straight to NavigateOnce and not back through Navigate, so it is not
        // examined as a link again.
        std::unique_ptr<CGopherItem> item = ItemFromUrl(parsed, name.empty() ? url : name);
        return item && NavigateOnce(*item, withHistory, -1, false, false);
    }
    if (route == LinkRoute::Refused)
        return false;
    // An empty opener, set through SetWebOpener, makes a web link do nothing.
    if (webOpener_)
        webOpener_(url);
    return false;
}

// Marks the calling operation as fetching for a navigation while it lives.
class NavigatingScope {
public:
    // Stores the identity of the running fiber, which ListingStarted looks for to tell this
    // state's listings from those of other operations.
    explicit NavigatingScope(std::vector<const void*>& list)
        : list_(list), self_(Fiber::Current()) {
        list_.push_back(self_);
    }
    // The entry is searched for afresh because other operations may have added or removed entries
    // during the wait. If one fiber is listed twice, the two entries are equal, so erasing the
    // first found leaves the right number.
    ~NavigatingScope() { list_.erase(std::find(list_.begin(), list_.end(), self_)); }
    NavigatingScope(const NavigatingScope&) = delete;
    NavigatingScope& operator=(const NavigatingScope&) = delete;

private:
    std::vector<const void*>& list_;
    const void* self_;
};

// Ends the window's fetch state on every path out of a fetch.
class FetchScope {
public:
    // Every true is paired with one false, also when the fetch throws or returns early. Several
    // scopes can be alive at once, so one false does not mean that all fetches have ended.
    explicit FetchScope(BrowserWindow& window) : window_(window) { window_.FetchRunning(true); }
    ~FetchScope() { window_.FetchRunning(false); }
    FetchScope(const FetchScope&) = delete;
    FetchScope& operator=(const FetchScope&) = delete;

private:
    BrowserWindow& window_;
};

// Returns true only if a menu resulted. A null menu, from a failure or from an item that is no
// menu, leaves the current menu, the history and the way forward as they were.
bool BrowserState::NavigateOnce(const CGopherItem& item, bool withHistory, int viewIndex,
                                bool reload, bool keepForward) {
    BusyScope busy(*this);
    // A copy made before any wait: the item itself may go away meanwhile.
    std::unique_ptr<CGopherItem> copy = item.Clone();
    std::unique_ptr<CGopherMenu> menu;
    // TakeMenu hands over the menu itself, so the cache no longer holds it while it is shown.
    // LeaveCurrentMenu puts it back later.
    if (copy->IsMenuKind() && !reload)
        menu = Cache().TakeMenu(*copy);
    if (!menu) {
        ShowTitle(CatalogueText(kGettingItemTitle));
        FetchScope fetching(window_);
        // Must be alive during OpenItem: a listing that starts on this fiber is accepted for
        // preview only while the fiber is in navigating_.
        NavigatingScope navigating(navigating_);
        menu = copy->OpenItem(Settings(), viewIndex);
        if (closed_)
            return false; // the window closed during the fetch
    }
    const bool resulted = menu != nullptr;
    if (resulted) {
        if (withHistory)
            history_->Append(copy->Clone());
        if (withHistory && !keepForward)
            forward_.clear(); // another item opened: the way forward is gone
        // A reload replaces the menu: the old copy, and any older one of the
        // same item, must never come back from the cache.
        LeaveCurrentMenu(!reload);
        if (reload)
            while (std::unique_ptr<CGopherMenu> stale = Cache().TakeMenu(*copy))
                Release(std::move(stale));
        // Shown and ActiveCursor now fall back to currentMenu_ and cursor_. A listing another
        // operation is still reading keeps its entry in loading_ but is no longer drawn.
        EndPreview();
        Release(std::move(fetchedMenu_)); // none is left here; kept safe all the same
        fetchedMenu_ = std::move(menu);
        currentMenu_ = fetchedMenu_.get();
        // Told before the "Previous Menu" line leads it.
        if (shared_.itemOpened)
            shared_.itemOpened(*copy, currentMenu_);
        // The last history entry stands for the menu now shown, so the one before it is the way
        // back. With Home, A and the newly appended B, Count is 3 and At(1) gives A. With one
        // entry there is nowhere to go back to and no line is inserted.
        if (history_->Count() >= 2) {
            std::unique_ptr<CGopherItem> back = history_->At(history_->Count() - 2)->Clone();
            back->SetIcon(kImagePrevious);
            back->SetIconPressed(kImagePreviousPressed);
            currentMenu_->InsertFront(std::move(back));
            previousShown_ = true;
        } else {
            previousShown_ = false;
        }
        // A fetched or cached menu ends any stay in the lists, so Flip and Reload treat it as an
        // ordinary menu again.
        specialDepth_ = 0;
        // Has to follow the insertion above, because PlaceCursor reads previousShown_ to decide
        // whether lines have shifted by one.
        PlaceCursor(*currentMenu_);
    }
    // Reported without a menu too, and the title is set again below, since the fetch replaced it
    // with the loading title.
    Changed();
    // Once a menu resulted, EndPreview has switched the preview off. Without one, another
    // operation's listing may still be on screen, and then the loading title stays.
    ShowTitle(Previewing() ? CatalogueText(kGettingItemTitle) : currentMenu_->title);
    // A null menu tells the listener that an item other than a menu was opened. A menu item that
    // brought no menu is not reported.
    if (shared_.itemOpened && !resulted && !copy->IsMenuKind() && !closed_)
        shared_.itemOpened(*copy, nullptr);
    return resulted;
}

void BrowserState::PlaceCursor(const CGopherMenu& menu) {
    const MenuCursor left = lastPreview_.cursor;
    // The preview's cursor counts only if it belongs to this very menu and the reader selected a
    // line or scrolled. Otherwise the saved top line applies.
    const bool moved =
        lastPreview_.menu == &menu && (left.SelectedLine() >= 0 || left.TopLine() > 0);
    // Cleared at each use, so that a later menu that happens to get the same address does not
    // inherit this cursor.
    lastPreview_ = {};
    if (!moved) {
        cursor_.ShowMenu(menu.savedTopLine);
        cursor_.ResetLeftColumn();
        return;
    }
    // Where the reader was while it arrived, past the "Previous Menu" line
    // that now leads the menu.
    const int shift = previousShown_ ? 1 : 0;
    cursor_ = left;
    if (left.SelectedLine() >= 0)
        cursor_.Select(left.SelectedLine() + shift);
    if (left.TopLine() > 0)
        cursor_.SetTopLine(left.TopLine() + shift);
}

void BrowserState::ListingStarted(CGopherMenu& menu) {
    // The shared part can have several watchers, so a listing is taken up only if the running
    // fiber is one this state is navigating with.
    if (std::find(navigating_.begin(), navigating_.end(), Fiber::Current()) == navigating_.end())
        return;
    // The newest listing goes to the back, which is the one drawn, and starts with a cursor of its
    // own so that scrolling it leaves cursor_ alone.
    loading_.push_back({&menu, MenuCursor()});
    previewShown_ = true;
    Changed();
}

void BrowserState::ListingEnded(CGopherMenu& menu) {
    auto it = std::find_if(loading_.begin(), loading_.end(),
                           [&menu](const Loading& l) { return l.menu == &menu; });
    if (it == loading_.end())
        return;
    // Must come before the erase, while the entry still exists. Only the listing being drawn
    // passes its cursor on to PlaceCursor.
    if (Previewing() && &*it == &loading_.back())
        lastPreview_ = *it;
    // If the newest of two listings ends, the older one becomes the last entry and is drawn in its
    // place, provided the preview is still on and it has lines.
    loading_.erase(it);
    if (loading_.empty())
        previewShown_ = false;
    Changed();
}

bool BrowserState::TakeShownChange() {
    const CGopherMenu* shown = Shown();
    const int count = shown ? shown->Count() : 0;
    // An arriving listing keeps its address while it grows, so the count is compared as well.
    // drawnCount_ starts at -1, which makes the first call report a change. drawnMenu_ is only
    // compared, never followed, so it may name a menu already gone.
    if (shown == drawnMenu_ && count == drawnCount_)
        return false;
    drawnMenu_ = shown;
    drawnCount_ = count;
    return true;
}

// Takes the current menu out of use but leaves currentMenu_ pointing at it, so the caller must set
// currentMenu_ right afterwards, as NavigateOnce and ShowList do.
void BrowserState::LeaveCurrentMenu(bool keepInCache) {
    if (!currentMenu_)
        return;
    // The inserted line belongs to this showing and not to the menu. Left in, it would go into the
    // cache and a second one would be put before it next time.
    if (previousShown_)
        Release(currentMenu_->DetachAt(0));
    if (currentMenu_ == history_.get()) {
        previousShown_ = false;
        return;
    }
    if (currentMenu_ != &Bookmarks() && fetchedMenu_ && currentMenu_ == fetchedMenu_.get()) {
        // An empty menu is not cached, so opening its item again fetches it again.
        if (keepInCache && fetchedMenu_->Count() > 0)
            Cache().PutMenu(std::move(fetchedMenu_));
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
    // The first entry is never taken out. With Home, A and B, B moves to forward_ and A is opened
    // without being appended again; with Home alone, Home is simply opened again.
    if (last > 0) {
        forward_.push_back(history_->DetachAt(last));
        --last;
    }
    // NavigateTo works on a clone, so the entry may change meanwhile.
    NavigateTo(*history_->At(last), false, -1);
}

bool BrowserState::Forward() {
    if (closed_ || forward_.empty())
        return false;
    BusyScope busy(*this);
    // Taken out before the navigation, because another operation may change forward_ while this
    // one waits. After going back from B to A, a successful step appends B to the history again.
    std::unique_ptr<CGopherItem> next = std::move(forward_.back());
    forward_.pop_back();
    const bool opened = Navigate(*next, true, -1, false, true);
    if (opened) {
        Release(std::move(next));
        return true;
    }
    forward_.push_back(std::move(next)); // still the way forward
    Changed();
    return false;
}

bool BrowserState::Reload() {
    if (closed_ || specialDepth_ != 0 || !currentMenu_ || !currentMenu_->sourceItem)
        return false;
    BusyScope busy(*this);
    // Read now, because PlaceCursor gives cursor_ a new place during the navigation.
    const int top = cursor_.TopLine();
    std::unique_ptr<CGopherItem> source = currentMenu_->sourceItem->Clone();
    if (!NavigateOnce(*source, false, -1, true, false))
        return false;
    cursor_.SetTopLine(top); // the caller's layout clamps it to the new menu
    SaveTopLine();
    return true;
}

// The list is only pointed to, not owned, so it must live as long as it can be current.
void BrowserState::ShowList(CGopherMenu& list) {
    if (closed_)
        return;
    BusyScope busy(*this);
    EndPreview();
    // Going from one list to another keeps flipItem_, so Flip still leads to the menu beneath
    // both. A list also needs no LeaveCurrentMenu, having no inserted line and nothing to cache.
    if (specialDepth_ == 0) {
        Release(std::move(flipItem_));
        if (currentMenu_ && currentMenu_->sourceItem)
            flipItem_ = currentMenu_->sourceItem->Clone();
        // Comes after the clone above, since it may give away the menu that holds sourceItem.
        LeaveCurrentMenu();
    }
    ++specialDepth_;
    currentMenu_ = &list;
    cursor_.ShowMenu(list.savedTopLine);
    cursor_.ResetLeftColumn();
    Changed();
    ShowTitle(list.title);
}

void BrowserState::Flip() {
    if (closed_)
        return;
    BusyScope busy(*this);
    if (specialDepth_ == 0) {
        ShowList(Bookmarks());
        return;
    }
    if (!flipItem_) {
        Beep(); // the list was opened from a menu that came from no item
        return;
    }
    // ShowList put the menu in the cache if it had lines, so this needs no fetch while the cache
    // still holds it.
    NavigateTo(*flipItem_, false, -1);
}

void BrowserState::GoHome() {
    if (closed_)
        return;
    BusyScope busy(*this);
    Release(std::move(homeItem_));
    // Made anew each time, so changed settings take effect at the next Go Home.
    homeItem_ = MakeHomeItem(Settings());
    if (!Settings().GopherServer.empty())
        NavigateTo(*homeItem_, true, -1);
    else
        ShowList(Bookmarks());
}

// --- selection and scrolling ---

void BrowserState::Select(int line) {
    ActiveCursor().Select(line);
}

void BrowserState::Fit(int visibleLines, int maxLeftColumn) {
    // The cursor and the line count both follow Shown, so they belong to the same menu even while
    // one is arriving.
    ActiveCursor().Fit(LineCount(), visibleLines, maxLeftColumn);
}

void BrowserState::SaveTopLine() {
    // A menu still arriving has no place of its own yet.
    if (currentMenu_ && !Previewing())
        currentMenu_->savedTopLine = cursor_.TopLine();
}

int BrowserState::ScrollVertical(int code, int thumb) {
    const int d = ActiveCursor().ScrollVertical(code, thumb);
    if (d != 0)
        SaveTopLine();
    return d;
}

int BrowserState::ScrollHorizontal(int code, int thumb) {
    return ActiveCursor().ScrollHorizontal(code, thumb);
}

bool BrowserState::IsSelectable(int line) const {
    // From the compact entry: stepping over lines makes no full items.
    const CGopherMenu* shown = Shown();
    // The range is checked before the cast, since a line of -1 would become a huge index.
    return shown && line >= 0 && line < LineCount() &&
           !IsTextType(shown->items.FieldsAt(static_cast<size_t>(line)).type);
}

void BrowserState::MoveSelection(bool down) {
    MenuCursor& cursor = ActiveCursor();
    const MenuCursor before = cursor;
    const int count = LineCount();
    // Each step is the plain arrow's; text lines are stepped over, and a
    // menu of text alone keeps nothing selected.
    int steps = 0;
    // Steps until a selectable line is reached or nothing is selected. The step count ends the
    // loop on a menu of text alone, where no line would.
    do {
        if (down)
            cursor.SelectNext(count);
        else
            cursor.SelectPrevious(count);
    } while (cursor.SelectedLine() != -1 && !IsSelectable(cursor.SelectedLine()) &&
             ++steps <= count);
    if (cursor.SelectedLine() != -1 && !IsSelectable(cursor.SelectedLine())) {
        // The whole cursor is restored, not just the selection, so the failed search does not
        // leave the view scrolled.
        cursor = before;
        cursor.Select(-1);
    }
    if (cursor.TopLine() != before.TopLine())
        SaveTopLine();
    Changed();
}

void BrowserState::SelectPreviousLine() {
    MoveSelection(false);
}

void BrowserState::SelectNextLine() {
    MoveSelection(true);
}

namespace {

// The selectable line nearest `from` going `step` (+1 or -1); -1 for none.
int NearestSelectable(const BrowserState& state, int from, int step) {
    // A start outside the menu ends the search at once. An empty menu gives -1 this way, for
    // instance when Last starts from count - 1.
    for (int line = from; line >= 0 && line < state.LineCount(); line += step) {
        if (state.IsSelectable(line))
            return line;
    }
    return -1;
}

} // namespace

void BrowserState::JumpSelection(SelectionJump jump) {
    MenuCursor& cursor = ActiveCursor();
    const int count = LineCount();
    // At least one line, so a page still moves the selection when no line is counted as visible.
    const int page = std::max(1, cursor.VisibleLines());
    const int selected = cursor.SelectedLine();
    int target = -1;
    switch (jump) {
    case SelectionJump::First:
        cursor.ScrollVertical(ScrollTop, 0);
        target = NearestSelectable(*this, 0, 1);
        break;
    case SelectionJump::Last:
        cursor.ScrollVertical(ScrollBottom, 0);
        target = NearestSelectable(*this, count - 1, -1);
        break;
    case SelectionJump::PageUp: {
        cursor.ScrollVertical(PageUp, 0);
        const int from = std::max(0, selected < 0 ? cursor.TopLine() : selected - page);
        target = NearestSelectable(*this, from, -1);
        if (target < 0)
            target = NearestSelectable(*this, from, 1);
        break;
    }
    case SelectionJump::PageDown: {
        cursor.ScrollVertical(PageDown, 0);
        const int from = std::min(count - 1, selected < 0 ? cursor.TopLine() : selected + page);
        target = NearestSelectable(*this, from, 1);
        if (target < 0)
            target = NearestSelectable(*this, from, -1);
        break;
    }
    }
    if (target >= 0) {
        cursor.Select(target);
        // The nearest selectable line may lie outside the page just scrolled to, so the view
        // follows it.
        cursor.Reveal(target);
    }
    SaveTopLine();
    Changed();
}

bool BrowserState::FindNext(const std::function<bool(const ItemFields&)>& matches) {
    MenuCursor& cursor = ActiveCursor();
    const CGopherMenu* shown = Shown();
    const int count = LineCount();
    const int start = SelectedLine();
    for (int step = 1; step <= count; ++step) {
        const int line = ((start < 0 ? -1 : start) + step) % count;
        if (!IsSelectable(line) || !matches(shown->items.FieldsAt(static_cast<size_t>(line))))
            continue;
        cursor.Select(line);
        const int visible = std::max(1, cursor.VisibleLines());
        // A match already in view does not move the view. Otherwise it goes to the top, or as near
        // as the last top line allows.
        if (line < cursor.TopLine() || line >= cursor.TopLine() + visible)
            cursor.SetTopLine(std::min(line, std::max(0, cursor.MaxTopLine())));
        SaveTopLine();
        Changed();
        return true;
    }
    return false;
}

// --- the pop-ups of a line ---

namespace {

// The admin or the abstract of an item, and the commands that reach it.
struct AttributeItemCommands {
    CommandId text;      // its text, shown in a box
    CommandId firstView; // its views, in order, up to lastView
    CommandId lastView;
    std::shared_ptr<CGopherItem> GopherPlusAttributes::*item;
    void (CGopherItem::*show)(CGopherSetup&, int);
};

// RunPopupCommand tests each row as one range from text to lastView, so a row's ids must be in
// that order without ids of the other row between them.
const AttributeItemCommands kAttributeItems[] = {
    {CommandId::AdminText, CommandId::FirstAdminView, CommandId::LastAdminView,
     &GopherPlusAttributes::adminItem, &CGopherItem::ShowAdmin},
    {CommandId::AbstractText, CommandId::FirstAbstractView, CommandId::LastAbstractView,
     &GopherPlusAttributes::abstractItem, &CGopherItem::ShowAbstract},
};

} // namespace

bool BrowserState::RunPopupCommand(int command) {
    if (InCommandRange(command, CommandId::FirstView, CommandId::LastView)) {
        // The "Previous Menu" line goes back whichever view was chosen, so the history shrinks
        // instead of gaining an entry.
        if (IsPreviousLine(markerPopupLine_)) {
            PreviousMenu();
            return true;
        }
        CGopherItem* item = markerPopupLine_ == -1 ? nullptr : LineItem(markerPopupLine_);
        if (!item)
            Beep();
        else
            NavigateTo(*item, true, command - ToInt(CommandId::FirstView));
        return true;
    }
    for (const AttributeItemCommands& kind : kAttributeItems) {
        if (!InCommandRange(command, kind.text, kind.lastView))
            continue;
        CGopherItem* item = attributePopupLine_ == -1 ? nullptr : LineItem(attributePopupLine_);
        if (!item) {
            Beep();
            return true;
        }
        // The text command gives -1, and firstView + 2 gives 2.
        const int view = command == ToInt(kind.text) ? -1 : command - ToInt(kind.firstView);
        // The item of a view opens through the same navigation as any line.
        if (view >= 0 && item->AttributesOrEmpty().*kind.item) {
            // A share of its own keeps the target alive even if the line's item goes away.
            const std::shared_ptr<CGopherItem> target = item->AttributesOrEmpty().*kind.item;
            NavigateTo(*target, true, view);
            return true;
        }
        // Reached for the text command and for a view whose admin or abstract item is absent. The
        // clone belongs to this call, so it does not depend on the menu keeping its item.
        std::unique_ptr<CGopherItem> copy = item->Clone();
        ((*copy).*kind.show)(Settings(), view);
        return true;
    }
    return false;
}

// --- the bookmark list ---

bool BrowserState::MarkItem() {
    // The line is one of the menu shown, so an item can be marked while its menu is still
    // arriving.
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
    Bookmarks().Append(std::move(mark));
    return true;
}

bool BrowserState::MarkMenu() {
    if (!currentMenu_ || !currentMenu_->sourceItem) {
        Beep(); // the history and the bookmark list come from no item
        return false;
    }
    Bookmarks().Append(currentMenu_->sourceItem->Clone());
    return true;
}

bool BrowserState::RemoveBookmark() {
    // The selection names a bookmark only while the list is shown.
    if (!ShowingBookmarks() || !LineItem(SelectedLine())) {
        Beep();
        return false;
    }
    Release(Bookmarks().DetachAt(SelectedLine()));
    cursor_.Select(-1);
    shared_.BookmarksRemoved();
    // Read after the removal was announced, so CatchUpWithBookmarks takes only other tabs'
    // removals as news.
    seenBookmarkRemovals_ = shared_.BookmarkRemovals();
    Changed();
    return true;
}

void BrowserState::ClearBookmarkList() {
    while (Bookmarks().Count() > 0)
        Release(Bookmarks().DetachAt(Bookmarks().Count() - 1));
    Bookmarks().title = CatalogueText("Untitled");
    Bookmarks().fileName.clear();
    BookmarkFileStamp().reset();
    // Reset after the entries are detached, so that no count from the removals remains.
    Bookmarks().changeCount = 0;
    Bookmarks().savedTopLine = 0;
    shared_.BookmarksRemoved();
    seenBookmarkRemovals_ = shared_.BookmarkRemovals();
    if (ShowingBookmarks()) {
        cursor_.ShowMenu(0);
        Changed();
    }
}

void BrowserState::CatchUpWithBookmarks() {
    if (seenBookmarkRemovals_ == shared_.BookmarkRemovals())
        return;
    // Noted even when another menu is current, so the same removals are not handled again later.
    seenBookmarkRemovals_ = shared_.BookmarkRemovals();
    if (currentMenu_ != &Bookmarks())
        return;
    // Another tab took entries out: no line selected, the view within the list.
    cursor_.Select(-1);
    cursor_.SetTopLine(std::min(cursor_.TopLine(), std::max(Bookmarks().Count() - 1, 0)));
    Changed();
}

void BrowserState::RetitleBookmarks() {
    Bookmarks().title = BookmarkListTitle(Bookmarks().fileName);
    if (currentMenu_)
        ShowTitle(currentMenu_->title);
}

// --- exit and the timer ---

ExitStep BrowserState::RequestExit() {
    if (ClosingDown) {
        ClosingDown = false; // Exit again while waiting: close at once
        return ExitStep::CloseNow;
    }
    // Stays set while transfers are ending: OnTick looks for it, and a second Exit recognises the
    // wait by it.
    ClosingDown = true;
    if (AbortBusySlots() > 0)
        return ExitStep::WaitForTransfers; // the tick closes once all are idle
    ClosingDown = false;
    return ExitStep::CloseNow;
}

void BrowserState::CloseDown() {
    CleanUpViewers();
    ClosingDown = true;
    AbortBusySlots();
    // Waits for nothing. A fetch that unwinds later finds closed_ set in NavigateOnce and drops
    // its menu, and OnTick then returns at once.
    MarkClosed();
}

TickJobs BrowserState::OnTick() {
    TickJobs jobs;
    if (closed_)
        return jobs;
    // The flag is cleared before the close is requested, and the remaining work of the tick is
    // skipped.
    if (ClosingDown && !AnySlotBusy()) {
        ClosingDown = false;
        jobs.close = true;
        return jobs;
    }
    // A viewer that failed at once is told on the next tick.
    ReportFailedViewers();
    TickCounter = static_cast<uint16_t>(TickCounter + 1u);
    // Starting from 0, the sweep comes when the counter reaches 601, long before 16 bits could
    // overflow.
    if (TickCounter > kSweepTicks) {
        CleanUpViewers();
        TickCounter = 0;
    }
    jobs.redraw = TakeShownChange();
    return jobs;
}

// --- command states ---

const std::vector<CommandId>& BrowserState::StatefulCommands() {
    // Keep this in step with CommandEnabled: an id listed here without a case there is enabled all
    // the time.
    static const std::vector<CommandId> ids = {
        CommandId::FetchItem,     CommandId::MarkItem,       CommandId::RemoveBookmark,
        CommandId::EditBookmark,  CommandId::MarkMenu,       CommandId::ShowBookmarks,
        CommandId::HideBookmarks, CommandId::ClearBookmarks, CommandId::Forward,
        CommandId::CopyUrl,       CommandId::OpenInNewTab,
    };
    return ids;
}

// The answers follow the menu shown. While a new menu is drawn over the bookmark list, the
// commands for removing and editing bookmarks are therefore off, as RemoveBookmark itself
// requires.
bool BrowserState::CommandEnabled(CommandId id) const {
    const bool selected = SelectedLine() != -1;
    switch (id) {
    case CommandId::FetchItem:
    case CommandId::MarkItem:
    case CommandId::CopyUrl:
    case CommandId::OpenInNewTab:
        return selected;
    case CommandId::Forward:
        return CanGoForward();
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
