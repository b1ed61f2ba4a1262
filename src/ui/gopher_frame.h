// The browser window: menu bar, the current menu's lines, two scroll bars and
// the status strip; owner of the settings, the menus and the menu cache.
#pragma once

#include "browser/browser_state.h"
#include "browser/tab_set.h"
#include "platform/command_id.h"
#include "ui/menu_metrics.h"
#include "ui/menu_text.h"
#include "ui/menu_view.h"

#include <QMainWindow>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QPainter;
class QScrollBar;
class QTimer;
class QMenu;
class QTabBar;
class QToolBar;

namespace corvane {

class Desktop;
class QtDesktop;
class CGopherStatusArea;
class CGopherFillArea;
class FrameDesktop;
class FrameToolbar;
class HistoryRecorder;
class HistorySearchDialog;
struct DocumentToShow;

// The [Menus] key that picks the menu font (1, the default) or the
// proportional system font (0).
inline constexpr const char* kFixedPitchKey = "FixedPitchFont";
// The [Menus] key holding the menu font chosen with Menu Font (QFont's
// string form); without it the system's fixed-pitch font is the menu font.
inline constexpr const char* kMenuFontKey = "MenuFont";

class CGopherFrame : public QMainWindow, private TabsWindow, private MenuViewHost {
    Q_OBJECT
public:
    static constexpr int kVerticalBarId = 350;
    static constexpr int kHorizontalBarId = 351;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMilliseconds = 100;

    // `dialogs` answers boxes, file dialogs and pop-up menus; without one the
    // window's own Qt desktop does. Network waits always suspend the window's
    // operations. The window's desktop is installed for the window's lifetime.
    explicit CGopherFrame(Desktop* dialogs = nullptr);
    ~CGopherFrame() override;

    // Shows the window and posts the three start-up commands; with a start
    // item, that item is opened (with history) in place of Go Home. A
    // document start item opens over the home menu, and a start menu that
    // fails falls back to it.
    void StartUp(std::unique_ptr<CGopherItem> startItem = nullptr);

    // Runs one command by id as an operation of its own (it goes on while
    // it waits on the network); PostCommand runs it once the event loop runs.
    void OnCommand(CommandId id);
    // Runs `body` as an operation: up to its first wait now, the rest as
    // its sockets and dialogs answer, beside every other operation.
    void RunOperation(std::function<void()> body);
    // Operations under way (commands waiting on the network or a dialog).
    int OperationsRunning() const;
    QAction* CommandAction(CommandId id) const;

    // Timer and shutdown.
    void OnTimerTick();
    // Draws a menu's first arrived lines at once, not at the next tick.
    void PostFirstPreviewDraw();
    void RequestExit();
    // False when the close was stopped (bookmark save offer cancelled).
    bool CloseMainWindow();
    // The desktop asks whether it may end the session.
    bool ShutdownQuery();
    bool IsClosed() const { return closed_; }
    bool TimerRunning() const;

    void RetitleBookmarks();

    // The window's state: navigation, history, bookmarks, selection.
    BrowserState& State() { return tabs_.Active(); }
    const BrowserState& State() const { return tabs_.Active(); }
    TabSet& Tabs() { return tabs_; }
    const MenuMetrics& Metrics() const { return metrics_; }

    // A new tab in front, opening `item` / `url` ("" for the home menu);
    // the window comes to the front.
    void OpenInNewTab(const CGopherItem& item);
    void OpenUrlInNewTab(const std::string& url);
    void OpenLineInNewTab(int line);
    QTabBar* TabBar() const { return tabBar_; }
    // The lasting history, while it is kept; null otherwise.
    HistoryRecorder* History() const { return history_.get(); }
    // The window of Search History, once opened.
    HistorySearchDialog* HistorySearch() const { return historySearch_; }

    // Navigation, each followed by a new layout.
    void PreviousMenu();
    void ShowList(CGopherMenu& list);
    void Flip();
    void GoHome();

    // Menu view.
    void RelayoutClient();
    void ScrollVertical(int code, int thumb);
    void ScrollHorizontal(int code, int thumb);
    void ClickAt(int x, int y);
    void SelectPreviousLine();
    void SelectNextLine();
    int LineCount() const { return State().LineCount(); }
    // The name text drawn for a line (" Previous Menu ( ... )" for line 0 then).
    QString LineText(int line) const;
    int TextX() const;
    // The pixels `columns` columns of text take.
    int ColumnsWidth(int columns) const;

    // The address field, the find field and the bar that holds them.
    QLineEdit* AddressField() const;
    QLineEdit* FindField() const;
    // Opens a typed address (a gopher:// URL, or a host and path without
    // the scheme) through the same navigation as any item.
    void OpenAddress(const QString& text);
    // The menu font (the default) or the proportional one.
    bool FixedPitchMenus() const { return fixedPitch_; }
    // How menu text is drawn: its font and the fallbacks of that font.
    const MenuText& MenuTextCells() const { return menuText_; }

    QScrollBar* VerticalBar() const { return vBar_; }
    QScrollBar* HorizontalBar() const { return hBar_; }
    CGopherStatusArea* StatusStrip() const { return strip_; }
    QWidget* ClientArea() const;
    QtDesktop* QtWindowDesktop() const { return qtDesktop_.get(); }

    // Paint passes of the text area so far (tests watch the window repaint).
    int PaintPasses() const { return paintPasses_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys the address and find fields leave alone.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class FrameDesktop;

    using BusyScope = BrowserState::BusyScope;
    template <typename T> void Release(std::unique_ptr<T> owned) {
        State().Release(std::move(owned));
    }

    void PostCommand(CommandId id);
    void UpdateCommandStates();
    // The home menu, or the bookmarks when it cannot be had.
    void ShowHomeOrBookmarks();

    // The bookmark list's file work (browser/bookmark_list), then the view.
    // Without a path, Load and Append ask with the open dialog.
    bool OfferSave();
    bool ResetBookmarks();
    bool SaveBookmarks(bool alwaysAsk);
    bool LoadBookmarks(const std::string* path);
    bool AppendBookmarks(const std::string* path);

    // Menu view.
    void MeasureFont();
    void Relayout(int width, int height);
    void InvalidateLine(int line);
    void InvalidateSelectedLine() { InvalidateLine(State().SelectedLine()); }
    void DoubleClickAt(int x, int y);
    void PopupAttributeMenu(int line);
    void PopupMarkerMenu(int line);
    // Page Up, Page Down, Home, End, Left and Right; false for other keys.
    bool ScrollKey(int qtKey);
    void JumpSelection(SelectionJump jump);
    // Every key press of the text area: accelerators, then the scroll keys.
    bool KeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers);
    void SetFixedPitchMenus(bool fixed);
    void ApplyMenuFont();
    void CmdMenuFont();
    // Cells the widest line of the menu drawn takes, measured as it grows.
    int WidestLineColumns();
    Desktop* WindowDesktop() const;

    // MenuViewHost: the text area's paints and input.
    void PaintArea(QPainter& painter, const QRect& update) override;
    void AreaResized(int width, int height) override;
    void AreaClicked(int x, int y) override;
    void AreaDoubleClicked(int x, int y) override;
    void AreaRightClicked() override;
    void AreaMiddleClicked(int x, int y) override;
    bool AreaKeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) override;
    void AreaWheel(int angleDelta) override;
    void AreaFocusChanged(bool focused) override;
    QString AccessibleMenuName() const override;
    int AccessibleLineCount() const override { return LineCount(); }
    AccessibleLine AccessibleLineAt(int line) const override;
    int AccessibleSelectedLine() const override { return State().SelectedLine(); }
    int AccessibleLineUnder(const QPoint& point) const override;
    // Tells screen readers of a new menu or selection since the last call.
    void AnnounceChanges();

    // TabsWindow
    void ShowTitle(const std::string& title) override;
    void CommandStatesChanged() override { UpdateCommandStates(); }
    void FetchRunning(bool running) override;
    void TabsChanged() override;

    // Tabs and the lasting history.
    void SetUpTabBar();
    void CmdNewTab();
    void CmdCloseTab();
    void CmdSearchHistory();
    void CmdRememberHistory();
    void CmdClearHistory();
    void CmdReopenTabs();
    void StartHistory();
    void RecordOpened(const CGopherItem& item, const CGopherMenu* menu);
    void IndexDocument(const DocumentToShow& document);
    void ReportHistoryFailure();
    void SaveSession();
    std::vector<std::string> SessionUrls() const;

    void BuildMenuBar();
    void CreateChildren();
    void RunCommand(CommandId id);
    void SetWindowTitleBytes(const std::string& title);
    void SetBarPosition(QScrollBar* bar, int position);
    void OnVerticalAction(int action);
    void OnHorizontalAction(int action);
    void OnHorizontalReleased();
    CGopherItem* LineItem(int line) const { return State().LineItem(line); }
    void ScrollPixels(int lines);
    void MoveSelection(bool down);
    void RepaintLine(int line);

    // Command handlers.
    void CmdFetchItem();
    void CmdInfoOnItem();
    void CmdCopyMode();
    void CmdStartTimer();
    void CmdInitialBookmarks();
    void CmdPopupInfo();
    void CmdFetchAttributes();
    void CmdAbout();
    void CmdGopherSetUp();
    void CmdNetworkSetUp();
    void CmdReload();
    void CmdForward();
    void CmdFind();
    void CmdFindNext();
    void CmdCopyUrl(int line);
    void CmdStopTransfer();
    void CmdItemPopup();
    void ShowItemInfo(const CGopherItem& item);
    void FocusMenu();
    void WheelScrolled(int angleDelta);
    void ShowAddressOfCurrentMenu();
    void CmdMarkItem();
    void CmdMarkMenu();
    void CmdRemoveBookmark();
    void CmdClearBookmarks();
    void CmdCreateBookmark();
    void CmdEditBookmark();
    void CmdLoadBookmarks(bool append);
    void CmdSaveBookmarks(bool alwaysAsk);

    TabSet tabs_;
    QToolBar* tabRow_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    bool syncingTabs_ = false;
    std::unique_ptr<HistoryRecorder> history_;
    HistorySearchDialog* historySearch_ = nullptr;
    MenuMetrics metrics_;
    int paintPasses_ = 0;

    std::unique_ptr<QtDesktop> qtDesktop_;
    std::unique_ptr<FrameDesktop> frameDesktop_;
    Desktop* previousDesktop_ = nullptr;

    std::unique_ptr<CGopherItem> startItem_;
    QRect savedOuter_;
    bool restorePosition_ = false;

    CGopherClientArea* client_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    CGopherStatusArea* strip_ = nullptr;
    FrameToolbar* toolbar_ = nullptr;
    CGopherFillArea* filler_ = nullptr;
    QTimer* timer_ = nullptr;
    std::map<CommandId, QAction*> actions_;

    bool settingBar_ = false;
    bool fixedPitch_ = true;
    MenuText menuText_;
    const CGopherMenu* widthMenu_ = nullptr;
    bool widthPrevious_ = false;
    int widthLines_ = 0;
    int widestColumns_ = 0;
    const CGopherMenu* announcedMenu_ = nullptr;
    int announcedLine_ = -1;
    int wheelRemainder_ = 0; // of angleDelta / 120, kept for the next turn
    int fetchesRunning_ = 0;
    QString findText_;
    bool closed_ = false;
    bool closing_ = false;
    bool previewDrawPosted_ = false;
    bool inCloseEvent_ = false;
};

} // namespace corvane
