// The window's tabs: the tab bar, new and closed tabs, lines opened in a
// new tab, and the URLs later starts of the program hand over.
#include "ui/gopher_frame.h"

#include "items/gopher_url.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "ui/menu_painter.h"
#include "ui/menu_text.h"

#include <QTabBar>
#include <QToolBar>

namespace corvane {

void CGopherFrame::SetUpTabBar() {
    addToolBarBreak(Qt::TopToolBarArea);
    tabRow_ = new QToolBar(tr("Tabs"), this);
    tabRow_->setObjectName(QStringLiteral("TabRow"));
    tabRow_->setMovable(false);
    tabRow_->setFloatable(false);
    tabBar_ = new QTabBar(tabRow_);
    tabBar_->setObjectName(QStringLiteral("TabBar"));
    tabBar_->setDocumentMode(true);
    tabBar_->setTabsClosable(true);
    tabBar_->setExpanding(false);
    tabBar_->setElideMode(Qt::ElideRight);
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabRow_->addWidget(tabBar_);
    addToolBar(Qt::TopToolBarArea, tabRow_);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (!syncingTabs_ && !closed_)
            tabs_.Activate(index);
    });
    connect(tabBar_, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (closed_)
            return;
        if (tabs_.Count() == 1)
            RequestExit();
        else
            tabs_.Close(index);
    });
    TabsChanged();
}

void CGopherFrame::TabsChanged() {
    if (!tabBar_ || closed_)
        return;
    syncingTabs_ = true;
    while (tabBar_->count() > tabs_.Count())
        tabBar_->removeTab(tabBar_->count() - 1);
    while (tabBar_->count() < tabs_.Count())
        tabBar_->addTab(QString());
    for (int i = 0; i < tabs_.Count(); ++i) {
        const QString title = MenuLineText(tabs_.Title(i)).trimmed();
        if (tabBar_->tabText(i) != title) {
            tabBar_->setTabText(i, title);
            tabBar_->setTabToolTip(i, title);
        }
    }
    tabBar_->setCurrentIndex(tabs_.ActiveIndex());
    syncingTabs_ = false;
    // Hidden while there is one tab: the window looks as it always has.
    tabRow_->setVisible(tabs_.Count() > 1);
    if (client_ && isVisible()) { // the menus stay as loaded until the window shows
        ShowAddressOfCurrentMenu();
        RelayoutClient();
        UpdateCommandStates();
    }
}

void CGopherFrame::CmdNewTab() {
    BrowserState& tab = tabs_.Open(true);
    tab.GoHome();
    if (!closed_ && tab.Current() && tab.LineCount() == 0 && tab.SpecialDepth() == 0)
        tab.ShowList(tab.Bookmarks()); // no home server: the bookmarks, as at start-up
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdCloseTab() {
    if (tabs_.Count() == 1) {
        RequestExit(); // the last tab closes the window as Exit does
        return;
    }
    tabs_.Close(tabs_.ActiveIndex());
}

void CGopherFrame::OpenInNewTab(const CGopherItem& item) {
    if (closed_)
        return;
    std::shared_ptr<CGopherItem> copy(item.Clone());
    const BrowserState& origin = State();
    BrowserState& tab = tabs_.Open(true);
    const CGopherMenu* empty = tab.Current();
    RunOperation([this, &origin, &tab, copy, empty] {
        tab.NavigateTo(*copy, true, -1);
        if (closed_)
            return;
        // A tab still on its empty menu (the item failed, or went to a
        // viewer) goes again; when in front, back to the tab it came from.
        const int index = tabs_.IndexOf(tab);
        if (index >= 0 && tab.Current() == empty && tab.LineCount() == 0) {
            const bool inFront = index == tabs_.ActiveIndex();
            tabs_.Close(index);
            if (inFront)
                tabs_.Activate(tabs_.IndexOf(origin));
        }
        RelayoutClient();
    });
}

void CGopherFrame::OpenUrlInNewTab(const std::string& url) {
    if (closed_)
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (url.empty()) {
        OnCommand(CommandId::NewTab);
        return;
    }
    GopherUrl parsed;
    std::string error;
    if (!ParseGopherUrl(url, parsed, error)) {
        RunOperation([url, error] {
            ShowSorry(CatalogueFormat("The address %1 cannot be opened:\n%2", {url, error}));
        });
        return;
    }
    if (std::unique_ptr<CGopherItem> item = ItemFromUrl(parsed, url))
        OpenInNewTab(*item);
}

void CGopherFrame::OpenLineInNewTab(int line) {
    if (closed_ || line < 0 || line >= LineCount() || !State().IsSelectable(line)) {
        Beep();
        return;
    }
    if (const CGopherItem* item = LineItem(line))
        OpenInNewTab(*item);
}

void CGopherFrame::AreaMiddleClicked(int x, int y) {
    if (closed_)
        return;
    const int line = HitTest(x, y, metrics_, TextX(), State().TopLine()).line;
    if (line < LineCount() && State().IsSelectable(line))
        OpenLineInNewTab(line);
}

} // namespace corvane
