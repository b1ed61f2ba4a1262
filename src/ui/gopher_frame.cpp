/*
 * Builds the main window, opens its first menus and takes everything down in order. The
 * constructor installs the desktop that boxes and network waits go through before it creates
 * widgets, and StartUp then shows the window and posts or starts the first fetches. Fetches run as
 * operations, during which events still arrive, so code after a wait tests closed_ again. A timer
 * tick redraws a menu as it grows and carries out a close that the state asks for. CloseMainWindow
 * saves and sets closed_, and the destructor ends remaining operations before it deletes what they
 * use.
 */
#include "ui/gopher_frame.h"

#include "history/history_recorder.h"

#include "browser/bookmark_list.h"
#include "browser/menu_lines.h"
#include "browser/typed_address.h"
#include "net/connection_table.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "ui/frame_toolbar.h"
#include "ui/item_images.h"
#include "ui/menu_view.h"
#include "ui/modal_run.h"
#include "ui/qt_desktop.h"
#include "ui/status_area.h"
#include "ui/window_position.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QScrollBar>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace corvane {

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// The documented size of every item image, used when "previous" is missing.
constexpr int kImageWidth = 21;
constexpr int kImageHeight = 17;

// A missing entry, or one that QFont cannot read, gives the system's fixed-pitch font, so callers
// always get a usable font.
QFont StoredMenuFont() {
    const std::string stored = GetProfileString(IniPath(), "Menus", kMenuFontKey, "");
    QFont font;
    if (!stored.empty() && font.fromString(QString::fromStdString(stored)))
        return font;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

} // namespace

// Boxes, dialogs and pop-ups go to the given desktop (a test's scripted one);
// network waits run the window's own event loop.
class FrameDesktop : public Desktop {
public:
    // Keeps references only, so both desktops must outlive it. The window's destructor therefore
    // resets frameDesktop_ before qtDesktop_.
    FrameDesktop(Desktop& dialogs, QtDesktop& waits) : dialogs_(dialogs), waits_(waits) {}

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override {
        return dialogs_.MessageBox(text, caption, icon, buttons);
    }
    void Beep() override { dialogs_.Beep(); }
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override {
        return dialogs_.ChooseFile(request);
    }
    std::optional<std::string> IndexSearchDialog(const std::string& initialText) override {
        return dialogs_.IndexSearchDialog(initialText);
    }
    std::optional<DialogValues> RunDialog(const RuntimeDialog& dialog) override {
        return dialogs_.RunDialog(dialog);
    }
    int PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) override {
        return dialogs_.PopupMenu(x, y, entries);
    }
    bool NetworkWaitPass(int fd, short events) override {
        return waits_.NetworkWaitPass(fd, events);
    }
    void DispatchPendingEvents() override { waits_.DispatchPendingEvents(); }
    // Documents open in the program's own windows, also under a test's desktop.
    bool ShowDocument(const DocumentToShow& document) override {
        return waits_.ShowDocument(document);
    }
    void InfoBox(const std::string& text, const std::string& caption,
                 const std::string& copyText) override {
        dialogs_.InfoBox(text, caption, copyText);
    }

private:
    Desktop& dialogs_;
    QtDesktop& waits_;
};

CGopherFrame::CGopherFrame(Desktop* dialogs) : QMainWindow(nullptr), tabs_(*this) {
    // The desktop first: everything below may already want a box.
    previousDesktop_ = GetDesktop();
    qtDesktop_ = std::make_unique<QtDesktop>();
    qtDesktop_->SetMainWindow(this);
    // Called when an operation waits, which gives a menu that has begun to arrive its first
    // drawing before the next timer tick.
    qtDesktop_->operationWaits = [this] { PostFirstPreviewDraw(); };
    if (dialogs) {
        frameDesktop_ = std::make_unique<FrameDesktop>(*dialogs, *qtDesktop_);
        SetDesktop(frameDesktop_.get());
    }

    // The saved rectangle, or the toolkit's default place.
    int left = 0, top = 0, right = 0, bottom = 0;
    const bool havePosition = ReadWindowPosition(left, top, right, bottom);

    // The window and its menu; the accelerators are applied by KeyPressed.
    setWindowTitle(tr("Gopher"));
    setObjectName(QStringLiteral("CGopherFrame"));
    client_ = new CGopherClientArea(*this, this);
    setCentralWidget(client_);
    // Focus given to the window itself lands in the menu area, where the keys are handled.
    setFocusProxy(client_);
    BuildMenuBar();
    FrameToolbar::Actions bar;
    bar.previous = [this] { OnCommand(CommandId::PreviousMenu); };
    bar.forward = [this] { OnCommand(CommandId::Forward); };
    bar.reload = [this] { OnCommand(CommandId::Reload); };
    bar.openAddress = [this](const QString& text) { OpenAddress(text); };
    bar.find = [this](const QString& text) {
        findText_ = text;
        OnCommand(CommandId::FindNext);
    };
    bar.leave = [this] { FocusMenu(); };
    toolbar_ = new FrameToolbar(this, bar);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    fixedPitch_ = GetProfileInt(IniPath(), "Menus", kFixedPitchKey, 1) != 0;
    if (QAction* action = CommandAction(CommandId::FixedPitchFont))
        action->setChecked(fixedPitch_);
    // Set before CreateChildren, which ends by measuring the font of client_. Without fixed pitch
    // the widget keeps its default font.
    if (fixedPitch_)
        client_->setFont(StoredMenuFont());

    // Scroll bars, images, status strip and filler; the font's measures and
    // the line height.
    CreateChildren();
    SetUpTabBar();
    StartHistory();

    // An empty or reversed rectangle counts as none, and the default size is used. Saved edges of
    // 100, 50, 740 and 530 give a window of 640 by 480 at 100, 50.
    restorePosition_ = havePosition && right > left && bottom > top;
    const QRect saved = restorePosition_ ? QRect(left, top, right - left, bottom - top) : QRect();
    savedOuter_ = PlaceBeforeShow(this, saved, QSize(kDefaultWidth, kDefaultHeight));

    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        BusyScope busy(State());
        // Without leave to interact no question can be put to the user, so the end of the session
        // is cancelled when a transfer is busy or bookmarks have unsaved changes.
        if (!manager.allowsInteraction()) {
            if (AnySlotBusy() || State().Bookmarks().changeCount != 0)
                manager.cancel();
            return;
        }
        const bool allowed = ShutdownQuery();
        // The right to interact is handed back as soon as the questions are answered, whatever the
        // answer was, so that other programs can ask theirs.
        manager.release();
        if (!allowed)
            manager.cancel();
    });
}

// The order matters throughout: the timer, then the operations, then the widgets, and the desktops
// last, because each step may still use what a later one removes.
CGopherFrame::~CGopherFrame() {
    if (timer_)
        timer_->stop();
    // Operations still under way end first: their waits fail and their
    // dialogs are cancelled while everything they use still stands.
    State().MarkClosed();
    qtDesktop_->SetMainWindow(nullptr);
    if (!qtDesktop_->EndOperations())
        std::fputs("corvane: internal error: an operation did not end with its window\n", stderr);
    // The busy cursor belongs to the whole application, so fetches still counted are undone here.
    // Otherwise the cursor would outlast the window.
    while (fetchesRunning_ > 0)
        FetchRunning(false);
    for (int i = 0; i < tabs_.Count(); ++i)
        tabs_.At(i).MarkClosed();
    tabs_.Shared().itemOpened = nullptr;
    // The children (the strip observes the connection table) go first.
    delete client_;
    // The bars and the strip were children of client_ and went with it, so their pointers are
    // cleared for code that tests them.
    client_ = nullptr;
    strip_ = nullptr;
    vBar_ = hBar_ = nullptr;
    SetDesktop(previousDesktop_);
    frameDesktop_.reset();
    qtDesktop_.reset();
    // Set again after both desktops are destroyed, so that the former one is in force whatever
    // their destructors did.
    SetDesktop(previousDesktop_);
    if (closed_)
        ClosingDown = false; // set by the close so that transfers stopped quietly
}

// The bar sizes and the image size are filled in before MeasureFont at the end, which derives the
// line height and the left margin from the images.
void CGopherFrame::CreateChildren() {
    vBar_ = new QScrollBar(Qt::Vertical, client_);
    vBar_->setObjectName(QStringLiteral("350"));
    vBar_->setProperty("controlId", kVerticalBarId);
    // Clicking a bar must not take the keyboard away from the menu. The same holds for the
    // horizontal bar.
    vBar_->setFocusPolicy(Qt::NoFocus);
    vBar_->setRange(0, 0);
    hBar_ = new QScrollBar(Qt::Horizontal, client_);
    hBar_->setObjectName(QStringLiteral("351"));
    hBar_->setProperty("controlId", kHorizontalBarId);
    hBar_->setFocusPolicy(Qt::NoFocus);
    hBar_->setRange(0, 0);
    metrics_.vBarWidth = vBar_->sizeHint().width();
    metrics_.hBarHeight = hBar_->sizeHint().height();
    connect(vBar_, &QScrollBar::actionTriggered, this, &CGopherFrame::OnVerticalAction);
    connect(hBar_, &QScrollBar::actionTriggered, this, &CGopherFrame::OnHorizontalAction);
    connect(hBar_, &QScrollBar::sliderReleased, this, &CGopherFrame::OnHorizontalReleased);

    LoadItemImages();
    const QPixmap& previous = ItemImage("previous");
    metrics_.cellWidth = previous.isNull() ? kImageWidth : ItemImageSize(previous).width();
    metrics_.cellHeight = previous.isNull() ? kImageHeight : ItemImageSize(previous).height();

    CGopherStatusArea::Images images;
    images.previous = ItemImage("previous");
    images.previousPressed = ItemImage("previousd");
    images.home = ItemImage("home");
    images.homePressed = ItemImage("homed");
    strip_ = new CGopherStatusArea(
        client_, images, [this](int command) { OnCommand(static_cast<CommandId>(command)); });
    filler_ = new CGopherFillArea(client_);

    MeasureFont();
}

QWidget* CGopherFrame::ClientArea() const {
    return client_;
}

Desktop* CGopherFrame::WindowDesktop() const {
    return frameDesktop_ ? static_cast<Desktop*>(frameDesktop_.get())
                         : static_cast<Desktop*>(qtDesktop_.get());
}

// Nothing new starts once the window has closed. The BusyScope covers the whole body, including
// its waits. The body must test closed_ after each call that can wait, since the window may close
// meanwhile.
void CGopherFrame::RunOperation(std::function<void()> body) {
    if (closed_)
        return;
    qtDesktop_->WindowOperations().Start([this, body = std::move(body)] {
        BusyScope busy(State());
        body();
        // A window left without a menu says what to do next.
        if (!closed_ && State().LineCount() == 0)
            client_->update();
    });
}

// Painting asks for this number, so it answers 0 when the desktop does not exist.
int CGopherFrame::OperationsRunning() const {
    return qtDesktop_ ? qtDesktop_->WindowOperations().Running() : 0;
}

void CGopherFrame::StartUp(std::unique_ptr<CGopherItem> startItem) {
    show();
    if (restorePosition_)
        KeepOuterRectangleOnceFramed(this, savedOuter_);
    client_->setFocus();
    client_->repaint();
    startItem_ = std::move(startItem);
    // Posted commands run from the event loop in this order, after the window has been shown and
    // painted: the bookmarks, then the timer, then the home menu if nothing else is to be opened.
    PostCommand(CommandId::InitialBookmarks);
    PostCommand(CommandId::StartTimer);
    // An item to start with takes the place of the saved session, whose addresses are then not
    // even read.
    const std::vector<std::string> session =
        startItem_ ? std::vector<std::string>() : SessionUrls();
    if (!session.empty()) {
        // The tabs open at the last exit, the first of them in front.
        for (size_t i = 0; i < session.size(); ++i) {
            // The first address uses the tab that already exists, and the others get new tabs
            // behind it. Three addresses thus give three tabs and three operations.
            BrowserState& tab = i == 0 ? State() : tabs_.Open(false);
            const std::string url = session[i];
            RunOperation([this, &tab, url] {
                // Only the tab in front falls back to the home menu when its address fails. A
                // failed tab behind it is left as it is.
                if (!tab.OpenLink(url, true) && !closed_ && &tab == &State())
                    ShowHomeOrBookmarks();
                if (!closed_)
                    RelayoutClient();
            });
        }
        return;
    }
    if (!startItem_) {
        PostCommand(CommandId::GoHome);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closed_ || !startItem_)
                return;
            // RunOperation takes a std::function, which must be copyable, and a captured
            // unique_ptr would prevent that. Shared ownership also keeps the item alive until its
            // operation ends.
            std::shared_ptr<CGopherItem> item(std::move(startItem_));
            if (!item->IsMenuKind()) {
                // A document's selector names no menu of its own: the home
                // menu comes beside it, and the document opens at once as
                // from a menu line, whatever the home server does.
                RunOperation([this] { ShowHomeOrBookmarks(); });
                RunOperation([this, item] { State().NavigateTo(*item, true, -1); });
                return;
            }
            RunOperation([this, item] {
                // A start menu that cannot be had leaves the home menu.
                if (!State().NavigateTo(*item, true, -1) && !closed_)
                    ShowHomeOrBookmarks();
                if (!closed_)
                    RelayoutClient();
            });
        },
        Qt::QueuedConnection);
}

void CGopherFrame::ShowHomeOrBookmarks() {
    // Never the empty page the window starts with.
    const CGopherMenu* before = State().Current();
    State().GoHome();
    // An unchanged current menu means that the home menu did not arrive, so the bookmarks are
    // shown instead.
    if (!closed_ && State().Current() == before)
        State().ShowList(State().Bookmarks());
    if (!closed_)
        RelayoutClient();
}

// Runs the command on a later pass of the event loop, so the caller finishes first. With the
// window as context, a command still queued when the window is destroyed is dropped.
void CGopherFrame::PostCommand(CommandId id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CGopherFrame::SetWindowTitleBytes(const std::string& title) {
    // Servers pad names into columns (gophernicus ends ".." with blanks).
    setWindowTitle(MenuLineText(title).trimmed());
}

void CGopherFrame::ShowTitle(const std::string& title) {
    SetWindowTitleBytes(title);
    // While an item is being fetched the current menu is still the old one, so the address field
    // is left alone until a real title comes.
    if (title != CatalogueText(kGettingItemTitle))
        ShowAddressOfCurrentMenu();
}

void CGopherFrame::ShowAddressOfCurrentMenu() {
    if (!toolbar_)
        return;
    const CGopherMenu* menu = State().Current();
    // A tab that has shown nothing yet holds an empty stand-in with no address.
    const bool fetched =
        State().SpecialDepth() == 0 && menu && menu->sourceItem && State().History().Count() > 0;
    // An item without a URL, like a list that is not a fetched menu, empties the field rather than
    // leaving the last address in it.
    const std::optional<std::string> url = fetched ? ItemUrl(*menu->sourceItem) : std::nullopt;
    toolbar_->ShowAddress(url ? MenuLineText(*url) : QString());
    toolbar_->SetForwardEnabled(State().CanGoForward());
}

QLineEdit* CGopherFrame::AddressField() const {
    return toolbar_ ? toolbar_->AddressField() : nullptr;
}

QLineEdit* CGopherFrame::FindField() const {
    return toolbar_ ? toolbar_->FindField() : nullptr;
}

void CGopherFrame::FocusMenu() {
    client_->setFocus(Qt::OtherFocusReason);
}

// Two nested fetches count 1, 2, 1, 0: the cursor is set on the first step and restored on the
// last. A surplus false is ignored, so the count never goes below zero.
void CGopherFrame::FetchRunning(bool running) {
    // A busy cursor while any fetch runs; fetches nest inside network waits.
    if (running) {
        if (fetchesRunning_++ == 0)
            QApplication::setOverrideCursor(Qt::BusyCursor);
    } else if (fetchesRunning_ > 0 && --fetchesRunning_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void CGopherFrame::SetFixedPitchMenus(bool fixed) {
    fixedPitch_ = fixed;
    WriteProfileString(IniPath(), "Menus", kFixedPitchKey, std::string(fixed ? "1" : "0"));
    if (QAction* action = CommandAction(CommandId::FixedPitchFont))
        action->setChecked(fixed);
    ApplyMenuFont();
}

void CGopherFrame::ApplyMenuFont() {
    // The measures come from the widget's font and the layout from the measures, so these three
    // steps cannot change places. A default QFont is the application's own, usually proportional,
    // font.
    client_->setFont(fixedPitch_ ? StoredMenuFont() : QFont());
    MeasureFont();
    RelayoutClient();
}

void CGopherFrame::CmdMenuFont() {
    QFontDialog dialog(StoredMenuFont(), this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(tr("Menu Font"));
    // The dialog runs its own event loop, in which the window may close. In that case, as after
    // Cancel, nothing is stored.
    if (ExecModal(dialog) != QDialog::Accepted || closed_)
        return;
    WriteProfileString(IniPath(), "Menus", kMenuFontKey,
                       dialog.selectedFont().toString().toStdString());
    // The choice shows at once, also after the proportional font.
    SetFixedPitchMenus(true);
}

void CGopherFrame::OpenAddress(const QString& typed) {
    if (closed_)
        return;
    const std::string url = TypedAddressUrl(typed.toStdString());
    // Text that yields no URL does nothing, and the focus stays in the field so that typing can go
    // on.
    if (url.empty())
        return;
    FocusMenu();
    RunOperation([this, url] {
        State().OpenLink(url, true);
        if (closed_)
            return;
        // Runs also when the link could not be opened, so the field goes back to the address of
        // the menu really shown.
        ShowAddressOfCurrentMenu();
        RelayoutClient();
    });
}

bool CGopherFrame::TimerRunning() const {
    return timer_ && timer_->isActive();
}

void CGopherFrame::CmdStartTimer() {
    // The timer is made once. A second call only starts its interval again and does not connect
    // the tick twice.
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("timer1"));
        timer_->setInterval(kTimerMilliseconds);
        timer_->setTimerType(Qt::CoarseTimer);
        connect(timer_, &QTimer::timeout, this, &CGopherFrame::OnTimerTick);
    }
    timer_->start();
    if (!timer_->isActive()) {
        ShowBox("Cannot allocate Timer - cannot continue", "", BoxIcon::None, BoxButtons::Ok);
        CloseMainWindow();
    }
}

void CGopherFrame::OnTimerTick() {
    BusyScope busy(State());
    const TickJobs jobs = State().OnTick();
    tabs_.CollectClosed();
    ReportHistoryFailure();
    // A close takes precedence over a redraw, since there is no point in laying out a window that
    // is going away.
    if (jobs.close)
        CloseMainWindow();
    else if (jobs.redraw && !closed_)
        RelayoutClient(); // a menu that arrives is drawn as it grows
    // The tick also ends the pass of any network wait under way.
    if (qtDesktop_)
        qtDesktop_->NotifyTick();
}

void CGopherFrame::PostFirstPreviewDraw() {
    // Only the first lines: the tick draws the menu as it grows.
    if (previewDrawPosted_ || closed_ || !State().PreviewUndrawn())
        return;
    previewDrawPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        previewDrawPosted_ = false;
        if (!closed_ && State().TakeShownChange())
            RelayoutClient();
    });
}

void CGopherFrame::RequestExit() {
    // Any other answer leaves the window open for now. OnTimerTick closes it later if the state
    // then asks for that.
    if (State().RequestExit() == ExitStep::CloseNow)
        CloseMainWindow();
}

// Returns whether the window is closed afterwards. False means that the close was refused or that
// another is still asking, and then nothing has been saved or stopped here.
bool CGopherFrame::CloseMainWindow() {
    if (closed_)
        return true;
    if (closing_)
        return false; // a save offer of this close is still open
    BusyScope busy(State());
    // Offering to save the bookmarks can run events, and a second close request among them would
    // otherwise open the same offer again.
    closing_ = true;
    const bool reset = ResetBookmarks();
    closing_ = false;
    // If the window was closed during the offer, closed_ is true and the work below must not be
    // done twice.
    if (!reset || closed_)
        return closed_;

    const QRect outer = OuterRectangle(this);
    // Stored as edges, not as a size, to match what the constructor reads: x 100 and width 640 are
    // written as 100 and 740.
    WriteWindowPosition(outer.x(), outer.y(), outer.x() + outer.width(),
                        outer.y() + outer.height());
    if (timer_)
        timer_->stop();
    // The session is saved while the tabs are still open, before they are marked closed below.
    SaveSession();
    closed_ = true;
    for (int i = 0; i < tabs_.Count(); ++i)
        if (&tabs_.At(i) != &State())
            tabs_.At(i).MarkClosed();
    State().CloseDown();
    // Every network wait under way now ends, and no new one starts.
    qtDesktop_->SetMainWindow(nullptr);
    // When the close began with a close event, that event is accepted by its handler. Otherwise
    // close() sends one, which finds closed_ set and is accepted at once.
    if (!inCloseEvent_)
        close();
    return true;
}

void CGopherFrame::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // Tells CloseMainWindow not to call close() from inside this event. A refused close ignores
    // the event, which keeps the window open.
    inCloseEvent_ = true;
    const bool closedNow = CloseMainWindow();
    inCloseEvent_ = false;
    if (closedNow)
        event->accept();
    else
        event->ignore();
}

// Answers whether the session may end without closing the window. Busy transfers refuse first,
// unless the program is already closing down, and bookmarks are offered for saving only after
// that.
bool CGopherFrame::ShutdownQuery() {
    if (!ClosingDown && AnySlotBusy()) {
        ShowBox("Corvane has active connections\nShut them down first", "", BoxIcon::None,
                BoxButtons::Ok);
        return false;
    }
    if (!ResetBookmarks())
        return false;
    RetitleBookmarks();
    return true;
}

} // namespace corvane
