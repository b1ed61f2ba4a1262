// What the browser window shows and remembers, without the window: the
// current menu, the history and "Previous Menu", the bookmark list, the menu
// cache, the selection and scroll position, and which commands are enabled.
// The window paints this state and routes its events here.
#pragma once

#include "browser/browser_shared.h"
#include "browser/menu_cursor.h"
#include "browser/menu_lines.h"
#include "browser/web_opener.h"
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"
#include "platform/command_id.h"
#include "platform/file_replace.h"
#include "retrieval/listing_watch.h"
#include "retrieval/menu_cache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// The images of the line that leads back to the previous menu.
inline constexpr char kImagePrevious[] = "previous";
inline constexpr char kImagePreviousPressed[] = "previousd";
// Shown in the user's language (CatalogueText).
inline constexpr const char* kGettingItemTitle = CatalogueKey("Getting requested item");

// Timer ticks since the last sweep of ended viewers' temporary files.
extern uint16_t TickCounter;
// Ticks between two sweeps (a minute of the window's 100 ms timer).
inline constexpr int kSweepTicks = 600;

// Home, End, Page Up and Page Down over the menu shown.
enum class SelectionJump { First, Last, PageUp, PageDown };

// What Exit does: wait for the transfers it aborted, or close now.
enum class ExitStep { WaitForTransfers, CloseNow };

// What one tick of the window's timer asks of the window.
struct TickJobs {
    bool close = false;  // an Exit that waited: every transfer has stopped
    bool redraw = false; // the menu shown changed or grew
};

// "Book Marks [Untitled]", or "Book Marks [" + the file name + "]".
std::string BookmarkListTitle(const std::string& fileName);

// The home directory item as the settings name it.
std::unique_ptr<CGopherItem> MakeHomeItem(const CGopherSetup& settings);

// What the state asks of the window that shows it.
class BrowserWindow {
public:
    virtual ~BrowserWindow() = default;
    // The window title, as the bytes of a menu title.
    virtual void ShowTitle(const std::string& title) = 0;
    // The selection or the menu shown changed: commands may change state.
    virtual void CommandStatesChanged() = 0;
    // A fetch starts (true) or ends (false); fetches may nest.
    virtual void FetchRunning(bool /*running*/) {}
};

// A navigation's menu is drawn while its listing arrives: the newest one
// being read is shown (scrollable and selectable, titled as still loading)
// until another menu is opened or it ends; it becomes current only once
// complete, and a failed one leaves the earlier menu shown.
class BrowserState : private ListingWatcher {
public:
    // A state of its own, with its own settings, cache and bookmarks.
    explicit BrowserState(BrowserWindow& window);
    // One tab of several: `shared` outlives the state.
    BrowserState(BrowserWindow& window, BrowserShared& shared);
    ~BrowserState() override;
    BrowserState(const BrowserState&) = delete;
    BrowserState& operator=(const BrowserState&) = delete;

    // Keeps menus and items released while a command runs alive until
    // every command that was under way at their release has returned:
    // operations run side by side, and one that waits may still hold what
    // another released.
    class BusyScope {
    public:
        explicit BusyScope(BrowserState& state);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        BrowserShared& shared_;
        uint64_t start_;
    };
    void Release(std::unique_ptr<CGopherMenu> menu);
    void Release(std::unique_ptr<CGopherItem> item);

    // Once closed, navigation does nothing (and a fetch under way is dropped).
    void MarkClosed() { closed_ = true; }
    // The window closes: ended viewers' files go, transfers still under way
    // stop quietly (an aborted slot reports nothing), and it is closed. The
    // menus stay until the state goes: operations unwinding may look at them.
    void CloseDown();
    bool Closed() const { return closed_; }

    // --- what is shown ---
    CGopherSetup& Settings() { return shared_.Settings(); }
    MenuCache& Cache() { return shared_.Cache(); }
    BrowserShared& Shared() { return shared_; }
    CGopherMenu* Current() const { return currentMenu_; }
    CGopherMenu& History() const { return *history_; }
    CGopherMenu& Bookmarks() const { return shared_.Bookmarks(); }
    const CGopherItem* HomeItem() const { return homeItem_.get(); }
    const CGopherItem* FlipItem() const { return flipItem_.get(); }
    int SpecialDepth() const { return specialDepth_; }
    bool PreviousShown() const { return previousShown_; }
    // The menu drawn: a navigation's menu still arriving, or the current one.
    // The lines, the selection and the scrolling below are those it shows.
    CGopherMenu* Shown() const { return Previewing() ? loading_.back().menu : currentMenu_; }
    // The earlier menu stays until the first line of the new one is read.
    bool Previewing() const {
        return previewShown_ && !loading_.empty() && loading_.back().menu->Count() > 0;
    }
    // True once after the menu drawn changed or grew.
    bool TakeShownChange();
    // A menu has begun to arrive and none of it is drawn yet.
    bool PreviewUndrawn() const { return Previewing() && Shown() != drawnMenu_; }
    bool ShowingBookmarks() const { return Shown() == &Bookmarks(); }
    bool ShowingHistory() const { return Shown() == history_.get(); }
    int LineCount() const { return Shown() ? Shown()->Count() : 0; }
    // A line of the menu shown as drawn, without making its full item.
    MenuLine Line(int line) const { return Shown() ? LineOf(*Shown(), line) : MenuLine(); }
    // The full item of a line (made now if need be): for opening, cloning
    // or keeping it.
    CGopherItem* LineItem(int line) const;
    // Line 0 while it is the inserted "Previous Menu" line.
    bool IsPreviousLine(int line) const { return line == 0 && previousShown_ && !Previewing(); }

    // --- navigation ---
    // Opens `item` (a clone of it) with the view index (-1: default view);
    // true when a menu resulted and became current.
    // Text lines open nothing; web links go to OpenLink. A reload fetches
    // past the menu cache.
    bool NavigateTo(const CGopherItem& item, bool withHistory, int viewIndex, bool reload = false);
    // A URL of a web link or typed by the user: gopher:// URLs open here,
    // the browser schemes in the web browser, any other is refused.
    // A gopher:// URL's menu is titled `name` (the URL itself when empty).
    bool OpenLink(const std::string& url, bool withHistory, const std::string& name = "");
    // The fetched menu left goes to the cache, unless `keepInCache` is false.
    void LeaveCurrentMenu(bool keepInCache = true);
    void PreviousMenu();
    // Back to the menu last left with PreviousMenu, until another item is
    // opened with history; false when there is none.
    bool Forward();
    bool CanGoForward() const { return !forward_.empty(); }
    // The current menu fetched again, past the cache; false for the lists.
    bool Reload();
    // Where web links go; by default the desktop's web browser.
    void SetWebOpener(WebOpener opener) { webOpener_ = std::move(opener); }
    void ShowList(CGopherMenu& list);
    void Flip();
    void GoHome();

    // --- selection and scrolling ---
    const MenuCursor& Cursor() const { return Previewing() ? loading_.back().cursor : cursor_; }
    int SelectedLine() const { return Cursor().SelectedLine(); }
    int TopLine() const { return Cursor().TopLine(); }
    void Select(int line);
    void Fit(int visibleLines, int maxLeftColumn);
    // The step taken; the menu remembers its new top line.
    int ScrollVertical(int code, int thumb);
    int ScrollHorizontal(int code, int thumb);
    // Up and Down: text lines are passed over.
    void SelectPreviousLine();
    void SelectNextLine();
    bool IsSelectable(int line) const;
    // The selection moves with the view: to the first or the last selectable
    // line (the view to the top or the bottom), or a page of lines on, to
    // the nearest selectable line that way (the view a page on too). These
    // never wrap; a menu of text alone only scrolls.
    void JumpSelection(SelectionJump jump);
    // Selects the next selectable line after the selection (wrapping) that
    // `matches`; false when none does.
    bool FindNext(const std::function<bool(const ItemFields&)>& matches);

    // --- the pop-ups of a line ---
    // The line whose type image (attribute) or Gopher+ marker pop-up opened
    // last; -1 for none.
    int AttributePopupLine() const { return attributePopupLine_; }
    int MarkerPopupLine() const { return markerPopupLine_; }
    void SetAttributePopupLine(int line) { attributePopupLine_ = line; }
    void SetMarkerPopupLine(int line) { markerPopupLine_ = line; }
    // Runs a command of those pop-ups: one of the marker line's views, or
    // the attribute line's admin or abstract (a view of their item, or their
    // text). Beeps when the line names no item; false when `command` is
    // none of these.
    bool RunPopupCommand(int command);

    // --- the bookmark list ---
    // False (with a beep) when nothing could be marked.
    bool MarkItem();
    bool MarkMenu();
    bool RemoveBookmark();
    // Empties the list; the save offer is the caller's.
    void ClearBookmarkList();
    // On coming to the front: a selection in the bookmark list that another
    // tab took entries out of is dropped.
    void CatchUpWithBookmarks();
    // The list's file as the list last read or wrote it; nothing when the
    // list has none. A save that finds the file otherwise asks first.
    std::optional<FileStamp>& BookmarkFileStamp() { return shared_.BookmarkFileStamp(); }
    // The list's title from its file name, then the window title.
    void RetitleBookmarks();

    // --- exit and the timer ---
    // Exit: transfers under way are aborted and waited for; with none, or
    // chosen again while waiting, the window closes at once.
    ExitStep RequestExit();
    // One tick of the window's timer: ends a waiting Exit once every
    // transfer has stopped, tells of viewers that failed at once, sweeps
    // ended viewers' files every kSweepTicks ticks.
    TickJobs OnTick();

    // Whether a menu entry is enabled now; entries that never gray are.
    bool CommandEnabled(CommandId id) const;
    // The entries that gray and ungray with the state.
    static const std::vector<CommandId>& StatefulCommands();

private:
    // ListingWatcher
    void ListingStarted(CGopherMenu& menu) override;
    void ListingEnded(CGopherMenu& menu) override;
    MenuCursor& ActiveCursor() { return Previewing() ? loading_.back().cursor : cursor_; }
    // Another menu is current: a menu still arriving is no longer drawn.
    void EndPreview() { previewShown_ = false; }
    // The cursor a menu gets as it becomes current: where the reader left
    // it while it arrived, else its saved top line.
    void PlaceCursor(const CGopherMenu& menu);
    void ShowTitle(const std::string& title) { window_.ShowTitle(title); }
    void Changed() { window_.CommandStatesChanged(); }
    void Init();
    void SaveTopLine();
    void MoveSelection(bool down);
    // `keepForward`: Forward's own step, which leaves the way forward as it is.
    bool Navigate(const CGopherItem& item, bool withHistory, int viewIndex, bool reload,
                  bool keepForward);
    bool NavigateOnce(const CGopherItem& item, bool withHistory, int viewIndex, bool reload,
                      bool keepForward);

    BrowserWindow& window_;
    std::unique_ptr<BrowserShared> ownShared_; // for a state of its own
    BrowserShared& shared_;
    CGopherMenu* currentMenu_ = nullptr;
    std::unique_ptr<CGopherMenu> fetchedMenu_; // owns currentMenu_ while it is a fetched menu
    std::unique_ptr<CGopherMenu> history_;
    std::unique_ptr<CGopherItem> homeItem_;
    std::unique_ptr<CGopherItem> flipItem_;
    int specialDepth_ = 0;
    bool previousShown_ = false;
    MenuCursor cursor_;
    std::vector<std::unique_ptr<CGopherItem>> forward_; // what PreviousMenu took, newest last
    WebOpener webOpener_ = OpenInWebBrowser;

    // Listings read for navigations, oldest first; the operations whose
    // navigation is fetching now.
    struct Loading {
        CGopherMenu* menu = nullptr;
        MenuCursor cursor;
    };
    std::vector<Loading> loading_;
    std::vector<const void*> navigating_;
    bool previewShown_ = false;
    Loading lastPreview_; // the cursor the last finished preview left
    const CGopherMenu* drawnMenu_ = nullptr;
    int drawnCount_ = -1;

    bool closed_ = false;
    uint64_t seenBookmarkRemovals_ = 0;
    int markerPopupLine_ = -1;
    int attributePopupLine_ = -1;
};

} // namespace corvane
