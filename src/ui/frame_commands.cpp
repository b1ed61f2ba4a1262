// The window's menu "MainMenu", its accelerators and the table from command
// id to handler.
#include "ui/gopher_frame.h"

#include "net/connection_table.h"
#include "platform/desktop.h"
#include "ui/dialogs/languages_dialog.h"
#include "ui/dialogs/network_setup_dialog.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs/setup_dialog.h"
#include "ui/dialogs/viewers_dialog.h"
#include "ui/help_window.h"
#include "ui/menu_view.h"
#include "ui/status_area.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace corvane {

namespace {

// One entry of a pop-up: id 0 is a separator.
struct MenuEntry {
    int id;
    const char* text;
    bool grayed;
};

struct PopupDefinition {
    const char* title;
    std::vector<MenuEntry> entries;
};

const std::vector<PopupDefinition>& MainMenu() {
    static const std::vector<PopupDefinition> menu = {
        {"&Commands",
         {
             {406, "&Go Home", false},
             {407, "&Fetch Item", false},
             {360, "&Info on Item", false},
             {150, "&Previous Menu\tp", false},
             {151, "&History", false},
             {154, "F&lip", false},
             {107, "&Exit", false},
         }},
        {"&Options",
         {
             {128, "&Flush Cache", false},
             {129, "&Copy Mode", false},
             {405, "&Gopher Set Up...", false},
             {122, "&Network Set Up...", false},
             {125, "&Viewer Set up...", false},
             {126, "&Language Set up...", false},
             {127, "&Server Set up...", false},
         }},
        {"&Bookmarks",
         {
             {117, "&Mark Item", true},
             {118, "Mark Men&u", false},
             {0, nullptr, false},
             {116, "Show &Bookmarks ", false},
             {119, "&Hide Bookmarks ", true},
             {120, "&Remove Bookmark", true},
             {402, "&Clear All Bookmarks", true},
             {0, nullptr, false},
             {123, "Crea&te Bookmark...", false},
             {124, "&Edit Bookmark...", true},
             {0, nullptr, false},
             {403, "&Load Bookmarks... ", false},
             {714, "A&ppend Bookmarks... ", false},
             {404, "&Save Bookmarks... ", false},
             {121, "Save Bookmarks &As ... ", false},
         }},
        {"&Help",
         {
             {113, "&Contents \tF1", false},
             {114, "&Search", false},
             {0, nullptr, false},
             {100, "&About Corvane...", false},
         }},
    };
    return menu;
}

bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

} // namespace

void CGopherFrame::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    for (const PopupDefinition& popup : MainMenu()) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(popup.title));
        for (const MenuEntry& entry : popup.entries) {
            if (entry.id == 0) {
                menu->addSeparator();
                continue;
            }
            // A tab in the text shows the rest as the accelerator column; the
            // keys themselves are handled by KeyPressed, not by Qt shortcuts.
            QAction* action = menu->addAction(QString::fromLatin1(entry.text));
            action->setData(entry.id);
            action->setEnabled(!entry.grayed);
            if (entry.id == 129)
                action->setCheckable(true);
            const int id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            actions_[id] = action;
        }
    }
}

QAction* CGopherFrame::CommandAction(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CGopherFrame::UpdateCommandStates() {
    if (actions_.empty())
        return;
    const bool selected = selectedLine != -1;
    const bool showingBookmarks = currentMenu == bookmarks.get();
    const bool showingHistory = currentMenu == history.get();
    auto enable = [this](int id, bool on) {
        if (QAction* action = CommandAction(id))
            action->setEnabled(on);
    };
    enable(407, selected);
    enable(117, selected);
    enable(120, selected && showingBookmarks);
    enable(124, selected && showingBookmarks);
    enable(118, !showingHistory && !showingBookmarks);
    enable(116, !showingBookmarks);
    enable(119, showingBookmarks);
    enable(402, showingBookmarks);
}

bool CGopherFrame::KeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
    // "MainAccelTable". Inside a network wait no accelerator applies.
    if (!InNetworkWait()) {
        const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                         Qt::MetaModifier)) == 0;
        int command = 0;
        if (plain) {
            switch (qtKey) {
            case Qt::Key_F1:
                command = 113;
                break;
            case Qt::Key_Up:
                command = 38;
                break;
            case Qt::Key_Down:
                command = 40;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                command = 407;
                break;
            default:
                break;
            }
        }
        const bool noControl = (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (command == 0 && noControl && text == QLatin1String("p"))
            command = 150;
        if (command != 0) {
            OnCommand(command);
            return true;
        }
    }
    return ScrollKey(qtKey);
}

void CGopherFrame::OnCommand(int id) {
    if (closed_)
        return;
    BusyScope busy(*this);
    RunCommand(id);
}

void CGopherFrame::RunCommand(int id) {
    switch (id) {
    case 406:
        GoHome();
        return;
    case 407:
        CmdFetchItem();
        return;
    case 360:
        CmdInfoOnItem();
        return;
    case 150:
        PreviousMenu();
        return;
    case 151:
        ShowList(history.get());
        return;
    case 154:
    case 119:
        Flip();
        return;
    case 107:
        RequestExit();
        return;
    case 128:
        menuCache.FlushAll();
        return;
    case 129:
        CmdCopyMode();
        return;
    case 116:
        ShowList(bookmarks.get());
        return;
    case 113:
        ShowHelpContents(this);
        return;
    case 114:
        ShowHelpSearch(this, QString());
        return;
    case 100:
        CmdAbout();
        return;
    case 38:
        SelectPreviousLine();
        return;
    case 40:
        SelectNextLine();
        return;
    case 800:
        CmdInitialBookmarks();
        return;
    case 152:
        CmdStartTimer();
        return;
    case 153:
        CmdPopupInfo();
        return;
    case 250:
        CmdFetchAttributes();
        return;
    case 405:
        CmdGopherSetUp();
        return;
    case 122:
        CmdNetworkSetUp();
        return;
    case 125:
        RunViewersDialog(this);
        return;
    case 126:
        RunLanguagesDialog(this);
        return;
    case 127:
        RunServersDialog(this);
        return;
    case 117:
        CmdMarkItem();
        return;
    case 118:
        CmdMarkMenu();
        return;
    case 120:
        CmdRemoveBookmark();
        return;
    case 402:
        CmdClearBookmarks();
        return;
    case 123:
        CmdCreateBookmark();
        return;
    case 124:
        CmdEditBookmark();
        return;
    case 403:
        CmdLoadBookmarks(false);
        return;
    case 714:
        CmdLoadBookmarks(true);
        return;
    case 404:
        CmdSaveBookmarks(false);
        return;
    case 121:
        CmdSaveBookmarks(true);
        return;
    default:
        break;
    }
    if (InRange(id, 251, 270))
        CmdOpenView(id);
    else if (InRange(id, 610, 630))
        CmdAdmin(id);
    else if (InRange(id, 650, 670))
        CmdAbstract(id);
}

CGopherItem* CGopherFrame::LineItem(int line) const {
    return currentMenu && line >= 0 ? currentMenu->At(line) : nullptr;
}

void CGopherFrame::CmdFetchItem() {
    CGopherItem* item = LineItem(selectedLine);
    if (!item) {
        Beep();
        return;
    }
    if (selectedLine == 0 && previousShown) {
        PreviousMenu();
        return;
    }
    NavigateTo(*item, true, -1);
    RelayoutClient();
}

void CGopherFrame::CmdInfoOnItem() {
    if (CGopherItem* item = LineItem(selectedLine))
        item->ShowInfo();
    else
        Beep();
}

void CGopherFrame::CmdCopyMode() {
    settings.CopyMode = settings.CopyMode ? 0 : 1;
    const bool on = settings.CopyMode == 1;
    if (QAction* action = CommandAction(129))
        action->setChecked(on);
    if (strip_)
        strip_->ShowCopyMode(on);
}

void CGopherFrame::CmdPopupInfo() {
    if (attributePopupLine == -1) {
        Beep();
        return;
    }
    if (CGopherItem* item = LineItem(attributePopupLine))
        item->ShowInfo();
    else
        Beep();
}

void CGopherFrame::CmdFetchAttributes() {
    if (markerPopupLine == -1) {
        ShowBox("Internal error - OnFetchAttributes", "", BoxIcon::None, BoxButtons::Ok);
        return;
    }
    const int line = markerPopupLine;
    CGopherItem* item = LineItem(line);
    if (!item) {
        Beep();
        return;
    }
    item->FetchItemAttributes(settings);
    if (!closed_)
        InvalidateLine(line); // the marker may have changed
}

void CGopherFrame::CmdOpenView(int id) {
    if (markerPopupLine == -1) {
        Beep();
        return;
    }
    if (markerPopupLine == 0 && previousShown) {
        PreviousMenu();
        return;
    }
    CGopherItem* item = LineItem(markerPopupLine);
    if (!item) {
        Beep();
        return;
    }
    NavigateTo(*item, true, id - 251);
    RelayoutClient();
}

void CGopherFrame::CmdAdmin(int id) {
    CGopherItem* item = attributePopupLine == -1 ? nullptr : LineItem(attributePopupLine);
    if (!item) {
        Beep();
        return;
    }
    // An admin item opens through the same navigation as any menu line.
    if (id != 610 && item->AttributesOrEmpty().adminItem) {
        const std::shared_ptr<CGopherItem> admin = item->AttributesOrEmpty().adminItem;
        NavigateTo(*admin, true, id - 611);
        RelayoutClient();
        return;
    }
    std::unique_ptr<CGopherItem> copy = item->Clone();
    copy->ShowAdmin(settings, id == 610 ? -1 : id - 611);
}

void CGopherFrame::CmdAbstract(int id) {
    CGopherItem* item = attributePopupLine == -1 ? nullptr : LineItem(attributePopupLine);
    if (!item) {
        Beep();
        return;
    }
    if (id != 650 && item->AttributesOrEmpty().abstractItem) {
        const std::shared_ptr<CGopherItem> abstract = item->AttributesOrEmpty().abstractItem;
        NavigateTo(*abstract, true, id - 651);
        RelayoutClient();
        return;
    }
    std::unique_ptr<CGopherItem> copy = item->Clone();
    copy->ShowAbstract(settings, id == 650 ? -1 : id - 651);
}

void CGopherFrame::CmdAbout() {
    ShowBox(std::string("Corvane\nVersion ") + CORVANE_VERSION, "About Corvane",
            BoxIcon::Information, BoxButtons::Ok);
}

// The window takes up what the set-up dialogs leave, whatever their outcome.
void CGopherFrame::CmdGopherSetUp() {
    RunSetUpBox(this, settings);
    menuCache.SetRetention(settings.MenuRetain);
}

void CGopherFrame::CmdNetworkSetUp() {
    const NetworkSetUpResult result = RunNetworkSetUp(this);
    settings.NetworkFlags = result.NetworkFlags();
}

} // namespace corvane
