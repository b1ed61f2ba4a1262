// The browser window: menu bar, the current menu's lines, two scroll bars and
// the status strip; owner of the settings, the menus and the menu cache.
#pragma once

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/menu_cache.h"

#include <QMainWindow>
#include <QRect>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QPainter;
class QScrollBar;
class QTimer;
class QMenu;

namespace corvane {

class Desktop;
class QtDesktop;
class CGopherStatusArea;
class CGopherFillArea;
class CGopherClientArea;
class FrameDesktop;

// Timer ticks since the last sweep of ended viewers' temporary files.
extern uint16_t TickCounter;

// Scroll-bar request codes (vertical: up/down, horizontal: left/right).
enum ScrollCode : int {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    ScrollTop = 6,
    ScrollBottom = 7,
    EndScroll = 8,
};

class CGopherFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kVerticalBarId = 350;
    static constexpr int kHorizontalBarId = 351;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMilliseconds = 100;
    static constexpr int kSweepTicks = 600;

    // `dialogs` answers boxes, file dialogs and pop-up menus; without one the
    // window's own Qt desktop does. Network waits always run the window's
    // event loop. The window's desktop is installed for the window's lifetime.
    explicit CGopherFrame(Desktop* dialogs = nullptr);
    ~CGopherFrame() override;

    // Shows the window and posts the three start-up commands; with a start
    // item, that item is opened (with history) in place of Go Home.
    void StartUp(std::unique_ptr<CGopherItem> startItem = nullptr);

    // Runs one command by id; PostCommand runs it once the event loop runs.
    void OnCommand(int id);
    void PostCommand(int id);
    void UpdateCommandStates();
    QAction* CommandAction(int id) const;

    // Timer and shutdown.
    void OnTimerTick();
    void RequestExit();
    // False when the close was stopped (bookmark save offer cancelled).
    bool CloseMainWindow();
    // The desktop asks whether it may end the session.
    bool ShutdownQuery();
    bool IsClosed() const { return closed_; }
    bool TimerRunning() const;

    // Navigation.
    bool NavigateTo(const CGopherItem& item, bool withHistory, int viewIndex);
    void LeaveCurrentMenu();
    void PreviousMenu();
    void ShowList(CGopherMenu* list);
    void Flip();
    void GoHome();

    // The bookmark list: the save offer and the file it was loaded from.
    // Without a path, Load and Append ask with the open dialog.
    bool OfferSave();
    bool ResetBookmarks();
    bool SaveBookmarks(bool alwaysAsk);
    bool LoadBookmarks(const std::string* path);
    bool AppendBookmarks(const std::string* path);
    void RetitleBookmarks();

    // Menu view.
    void MeasureFont();
    void Relayout(int width, int height);
    void RelayoutClient();
    void PaintMenu(QPainter& painter, const QRect& update);
    void ScrollVertical(int code, int thumb);
    void ScrollHorizontal(int code, int thumb);
    void InvalidateLine(int line);
    void InvalidateSelectedLine() { InvalidateLine(selectedLine); }
    void ClickAt(int x, int y);
    void DoubleClickAt(int x, int y);
    void PopupAttributeMenu(int line);
    void PopupMarkerMenu(int line);
    void SelectPreviousLine();
    void SelectNextLine();
    void KeepSelectionVisible();
    // Page Up, Page Down, Home, End, Left and Right; false for other keys.
    bool ScrollKey(int qtKey);
    // Every key press of the text area: accelerators, then the scroll keys.
    bool KeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);
    int LineCount() const { return currentMenu ? currentMenu->Count() : 0; }
    // The name text drawn for a line (" Previous Menu ( ... )" for line 0 then).
    QString LineText(int line) const;
    int TextX() const;

    QScrollBar* VerticalBar() const { return vBar_; }
    QScrollBar* HorizontalBar() const { return hBar_; }
    CGopherStatusArea* StatusStrip() const { return strip_; }
    QWidget* ClientArea() const;
    Desktop* WindowDesktop() const;
    QtDesktop* QtWindowDesktop() const { return qtDesktop_.get(); }

    // --- window state ---
    CGopherSetup settings;
    MenuCache menuCache;
    CGopherMenu* currentMenu = nullptr;
    std::unique_ptr<CGopherMenu> history;
    std::unique_ptr<CGopherMenu> bookmarks;
    std::unique_ptr<CGopherItem> homeItem;
    std::unique_ptr<CGopherItem> flipItem;
    int16_t specialDepth = 0;
    int16_t previousShown = 0;
    int16_t selectedLine = -1;
    int16_t markerPopupLine = -1;
    int16_t attributePopupLine = -1;

    // --- layout, in pixels unless said otherwise ---
    int16_t charWidth = 0;
    int16_t capsWidth = 0;
    int16_t textHeight = 0;
    int16_t maxLineWidth = 0;
    int16_t cellWidth = 0;
    int16_t cellHeight = 0;
    int16_t lineHeight = 1;
    int16_t clientWidth = 0;
    int16_t clientHeight = 0;
    int16_t vBarWidth = 0;
    int16_t hBarHeight = 0;
    int16_t stripHeight = 0;
    int16_t textWidth = 0;
    int16_t textAreaHeight = 0;
    int16_t visibleLines = 0;
    int16_t topLine = 0;
    int16_t maxTopLine = 0;
    int16_t leftColumn = 0;
    int16_t maxLeftColumn = 0;

    // Paint passes of the text area so far (tests watch the window repaint).
    int paintPasses = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CGopherClientArea;
    friend class FrameDesktop;

    // Keeps menus and items released during a command alive until the
    // outermost command returns: a command nested in another's network wait
    // must not free what the outer one still works on.
    class BusyScope {
    public:
        explicit BusyScope(CGopherFrame& frame);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CGopherFrame& frame_;
    };
    void Release(std::unique_ptr<CGopherMenu> menu);
    void Release(std::unique_ptr<CGopherItem> item);

    void BuildMenuBar();
    void CreateChildren();
    void RunCommand(int id);
    bool InNetworkWait() const;
    void SetWindowTitleBytes(const std::string& title);
    void SetBarPosition(QScrollBar* bar, int position);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);
    void OnHorizontalReleased();
    void ApplyMenuChange(std::unique_ptr<CGopherMenu> menu);
    CGopherItem* LineItem(int line) const;
    void RepaintLine(int line);

    // Command handlers.
    void CmdFetchItem();
    void CmdInfoOnItem();
    void CmdCopyMode();
    void CmdStartTimer();
    void CmdInitialBookmarks();
    void CmdPopupInfo();
    void CmdFetchAttributes();
    void CmdOpenView(int id);
    void CmdAdmin(int id);
    void CmdAbstract(int id);
    void CmdAbout();
    void CmdGopherSetUp();
    void CmdNetworkSetUp();
    void CmdMarkItem();
    void CmdMarkMenu();
    void CmdRemoveBookmark();
    void CmdClearBookmarks();
    void CmdCreateBookmark();
    void CmdEditBookmark();
    void CmdLoadBookmarks(bool append);
    void CmdSaveBookmarks(bool alwaysAsk);
    std::optional<std::string> BookmarkFilePath(const std::string* path);

    std::unique_ptr<QtDesktop> qtDesktop_;
    std::unique_ptr<FrameDesktop> frameDesktop_;
    Desktop* previousDesktop_ = nullptr;

    std::unique_ptr<CGopherMenu> fetchedMenu_; // owns currentMenu while it is a fetched menu
    std::unique_ptr<CGopherItem> startItem_;
    QRect savedOuter_;
    bool restorePosition_ = false;

    CGopherClientArea* client_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    CGopherStatusArea* strip_ = nullptr;
    CGopherFillArea* filler_ = nullptr;
    QTimer* timer_ = nullptr;
    std::map<int, QAction*> actions_;

    int busyDepth_ = 0;
    std::vector<std::unique_ptr<CGopherMenu>> menuGraveyard_;
    std::vector<std::unique_ptr<CGopherItem>> itemGraveyard_;
    bool settingBar_ = false;
    bool closed_ = false;
    bool closing_ = false;
    bool inCloseEvent_ = false;
};

} // namespace corvane
