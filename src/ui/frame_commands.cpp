// The window's menu "MainMenu", its accelerators and the table from command
// id to handler.
#include "ui/gopher_frame.h"

#include "browser/menu_lines.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_url.h"
#include "net/connection_table.h"
#include "platform/desktop.h"
#include "ui/dialogs/languages_dialog.h"
#include "ui/dialogs/network_setup_dialog.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs/setup_dialog.h"
#include "ui/dialogs/viewers_dialog.h"
#include "ui/frame_toolbar.h"
#include "ui/help_window.h"
#include "ui/menu_view.h"
#include "ui/status_area.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace corvane {

namespace {

// One entry of a pop-up: None is a separator.
struct MenuEntry {
    CommandId id;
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
             {CommandId::GoHome, "&Go Home", false},
             {CommandId::FetchItem, "&Fetch Item", false},
             {CommandId::InfoOnItem, "&Info on Item", false},
             {CommandId::PreviousMenu, "&Previous Menu\tp", false},
             {CommandId::Forward, "F&orward\tAlt+Right", true},
             {CommandId::Reload, "&Reload\tF5", false},
             {CommandId::History, "&History", false},
             {CommandId::Flip, "F&lip", false},
             {CommandId::None, nullptr, false},
             {CommandId::FocusAddress, "Go to &Address...\tCtrl+L", false},
             {CommandId::FindInMenu, "Fin&d in Menu...\tCtrl+F", false},
             {CommandId::FindNext, "Find &Next\tF3", false},
             {CommandId::CopyUrl, "Copy &URL\tCtrl+C", true},
             {CommandId::None, nullptr, false},
             {CommandId::Exit, "&Exit\tCtrl+Q", false},
         }},
        {"&Options",
         {
             {CommandId::FlushCache, "&Flush Cache", false},
             {CommandId::CopyMode, "&Copy Mode", false},
             {CommandId::FixedPitchFont, "Fi&xed-pitch Font", false},
             {CommandId::MenuFont, "&Menu Font...", false},
             {CommandId::GopherSetUp, "&Gopher Set Up...", false},
             {CommandId::NetworkSetUp, "&Network Set Up...", false},
             {CommandId::ViewerSetUp, "&Viewer Set up...", false},
             {CommandId::LanguageSetUp, "&Language Set up...", false},
             {CommandId::ServerSetUp, "&Server Set up...", false},
         }},
        {"&Bookmarks",
         {
             {CommandId::MarkItem, "&Mark Item", true},
             {CommandId::MarkMenu, "Mark Men&u", false},
             {CommandId::None, nullptr, false},
             {CommandId::ShowBookmarks, "Show &Bookmarks ", false},
             {CommandId::HideBookmarks, "&Hide Bookmarks ", true},
             {CommandId::RemoveBookmark, "&Remove Bookmark", true},
             {CommandId::ClearBookmarks, "&Clear All Bookmarks", true},
             {CommandId::None, nullptr, false},
             {CommandId::CreateBookmark, "Crea&te Bookmark...", false},
             {CommandId::EditBookmark, "&Edit Bookmark...", true},
             {CommandId::None, nullptr, false},
             {CommandId::LoadBookmarks, "&Load Bookmarks... ", false},
             {CommandId::AppendBookmarks, "A&ppend Bookmarks... ", false},
             {CommandId::SaveBookmarks, "&Save Bookmarks... ", false},
             {CommandId::SaveBookmarksAs, "Save Bookmarks &As ... ", false},
         }},
        {"&Help",
         {
             {CommandId::HelpContents, "&Contents \tF1", false},
             {CommandId::HelpSearch, "&Search", false},
             {CommandId::None, nullptr, false},
             {CommandId::About, "&About Corvane...", false},
         }},
    };
    return menu;
}

} // namespace

void CGopherFrame::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    for (const PopupDefinition& popup : MainMenu()) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(popup.title));
        for (const MenuEntry& entry : popup.entries) {
            if (entry.id == CommandId::None) {
                menu->addSeparator();
                continue;
            }
            // A tab in the text shows the rest as the accelerator column; the
            // keys themselves are handled by KeyPressed, not by Qt shortcuts.
            QAction* action = menu->addAction(QString::fromLatin1(entry.text));
            action->setData(ToInt(entry.id));
            action->setEnabled(!entry.grayed);
            if (entry.id == CommandId::CopyMode || entry.id == CommandId::FixedPitchFont)
                action->setCheckable(true);
            const CommandId id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            actions_[id] = action;
        }
    }
}

QAction* CGopherFrame::CommandAction(CommandId id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CGopherFrame::UpdateCommandStates() {
    if (actions_.empty())
        return;
    for (CommandId id : BrowserState::StatefulCommands()) {
        if (QAction* action = CommandAction(id))
            action->setEnabled(state_.CommandEnabled(id));
    }
    if (toolbar_)
        toolbar_->SetForwardEnabled(state_.CanGoForward());
}

namespace {

// The browser keys beside the design's accelerators.
CommandId BrowserKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::AltModifier && key == Qt::Key_Left)
        return CommandId::PreviousMenu;
    if (mods == Qt::AltModifier && key == Qt::Key_Right)
        return CommandId::Forward;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Q:
            return CommandId::Exit;
        case Qt::Key_C:
            return CommandId::CopyUrl;
        case Qt::Key_F:
            return CommandId::FindInMenu;
        case Qt::Key_L:
            return CommandId::FocusAddress;
        case Qt::Key_R:
            return CommandId::Reload;
        default:
            return CommandId::None;
        }
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_F10)
        return CommandId::ItemPopup;
    if (mods == 0) {
        switch (key) {
        case Qt::Key_Backspace:
            return CommandId::PreviousMenu;
        case Qt::Key_F5:
            return CommandId::Reload;
        case Qt::Key_F3:
            return CommandId::FindNext;
        case Qt::Key_Menu:
            return CommandId::ItemPopup;
        default:
            break;
        }
    }
    return CommandId::None;
}

} // namespace

bool CGopherFrame::KeyPressed(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) {
    // "MainAccelTable", and the browser's keys.
    {
        const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                         Qt::MetaModifier)) == 0;
        CommandId command = CommandId::None;
        if (plain) {
            switch (qtKey) {
            case Qt::Key_F1:
                command = CommandId::HelpContents;
                break;
            case Qt::Key_Up:
                command = CommandId::SelectPreviousLine;
                break;
            case Qt::Key_Down:
                command = CommandId::SelectNextLine;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                command = CommandId::FetchItem;
                break;
            case Qt::Key_Escape:
                command = CommandId::StopTransfer;
                break;
            default:
                break;
            }
        }
        const bool noControl = (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (command == CommandId::None && noControl && text == QLatin1String("p"))
            command = CommandId::PreviousMenu;
        if (command == CommandId::None)
            command = BrowserKeyCommand(qtKey, modifiers);
        if (command != CommandId::None) {
            OnCommand(command);
            return true;
        }
    }
    return ScrollKey(qtKey);
}

// The window's own keys, which need no menu line, work from the address and
// find fields too; the line keys (Enter, Backspace, Ctrl+C, the pop-up) stay
// the fields' own there. Keys of the text area arrive here only unhandled.
void CGopherFrame::keyPressEvent(QKeyEvent* event) {
    const CommandId command = BrowserKeyCommand(event->key(), event->modifiers());
    const bool windowKey = command == CommandId::Exit || command == CommandId::Reload ||
                           command == CommandId::Forward || command == CommandId::FindNext ||
                           command == CommandId::FocusAddress || command == CommandId::FindInMenu ||
                           (command == CommandId::PreviousMenu && event->key() == Qt::Key_Left);
    if (windowKey) {
        OnCommand(command);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CGopherFrame::OnCommand(CommandId id) {
    RunOperation([this, id] { RunCommand(id); });
}

void CGopherFrame::RunCommand(CommandId id) {
    switch (id) {
    case CommandId::GoHome:
        GoHome();
        return;
    case CommandId::FetchItem:
        CmdFetchItem();
        return;
    case CommandId::InfoOnItem:
        CmdInfoOnItem();
        return;
    case CommandId::PreviousMenu:
        PreviousMenu();
        return;
    case CommandId::History:
        ShowList(state_.History());
        return;
    case CommandId::Flip:
    case CommandId::HideBookmarks:
        Flip();
        return;
    case CommandId::Exit:
        RequestExit();
        return;
    case CommandId::FlushCache:
        state_.Cache().FlushAll();
        return;
    case CommandId::CopyMode:
        CmdCopyMode();
        return;
    case CommandId::ShowBookmarks:
        ShowList(state_.Bookmarks());
        return;
    case CommandId::HelpContents:
        ShowHelpContents(this);
        return;
    case CommandId::HelpSearch:
        ShowHelpSearch(this, QString());
        return;
    case CommandId::About:
        CmdAbout();
        return;
    case CommandId::SelectPreviousLine:
        SelectPreviousLine();
        return;
    case CommandId::SelectNextLine:
        SelectNextLine();
        return;
    case CommandId::InitialBookmarks:
        CmdInitialBookmarks();
        return;
    case CommandId::StartTimer:
        CmdStartTimer();
        return;
    case CommandId::PopupInfo:
        CmdPopupInfo();
        return;
    case CommandId::FetchAttributes:
        CmdFetchAttributes();
        return;
    case CommandId::Reload:
        CmdReload();
        return;
    case CommandId::Forward:
        CmdForward();
        return;
    case CommandId::FindInMenu:
        CmdFind();
        return;
    case CommandId::FindNext:
        CmdFindNext();
        return;
    case CommandId::CopyUrl:
        CmdCopyUrl(state_.SelectedLine());
        return;
    case CommandId::PopupCopyUrl:
        CmdCopyUrl(state_.AttributePopupLine());
        return;
    case CommandId::FocusAddress:
        toolbar_->FocusAddress();
        return;
    case CommandId::ItemPopup:
        CmdItemPopup();
        return;
    case CommandId::FixedPitchFont:
        SetFixedPitchMenus(!fixedPitch_);
        return;
    case CommandId::MenuFont:
        CmdMenuFont();
        return;
    case CommandId::StopTransfer:
        CmdStopTransfer();
        return;
    case CommandId::GopherSetUp:
        CmdGopherSetUp();
        return;
    case CommandId::NetworkSetUp:
        CmdNetworkSetUp();
        return;
    case CommandId::ViewerSetUp:
        RunViewersDialog(this);
        return;
    case CommandId::LanguageSetUp:
        RunLanguagesDialog(this);
        return;
    case CommandId::ServerSetUp:
        RunServersDialog(this);
        return;
    case CommandId::MarkItem:
        CmdMarkItem();
        return;
    case CommandId::MarkMenu:
        CmdMarkMenu();
        return;
    case CommandId::RemoveBookmark:
        CmdRemoveBookmark();
        return;
    case CommandId::ClearBookmarks:
        CmdClearBookmarks();
        return;
    case CommandId::CreateBookmark:
        CmdCreateBookmark();
        return;
    case CommandId::EditBookmark:
        CmdEditBookmark();
        return;
    case CommandId::LoadBookmarks:
        CmdLoadBookmarks(false);
        return;
    case CommandId::AppendBookmarks:
        CmdLoadBookmarks(true);
        return;
    case CommandId::SaveBookmarks:
        CmdSaveBookmarks(false);
        return;
    case CommandId::SaveBookmarksAs:
        CmdSaveBookmarks(true);
        return;
    default:
        break;
    }
    if (state_.RunPopupCommand(ToInt(id)) && !closed_)
        RelayoutClient();
}

void CGopherFrame::CmdFetchItem() {
    CGopherItem* item = LineItem(state_.SelectedLine());
    if (!item) {
        Beep();
        return;
    }
    if (state_.IsPreviousLine(state_.SelectedLine())) {
        PreviousMenu();
        return;
    }
    state_.NavigateTo(*item, true, -1);
    RelayoutClient();
}

void CGopherFrame::CmdInfoOnItem() {
    if (CGopherItem* item = LineItem(state_.SelectedLine()))
        ShowItemInfo(*item);
    else
        Beep();
}

void CGopherFrame::CmdCopyMode() {
    CGopherSetup& settings = state_.Settings();
    settings.CopyMode = settings.CopyMode ? 0 : 1;
    const bool on = settings.CopyMode == 1;
    if (QAction* action = CommandAction(CommandId::CopyMode))
        action->setChecked(on);
    if (strip_)
        strip_->ShowCopyMode(on);
}

void CGopherFrame::CmdPopupInfo() {
    if (state_.AttributePopupLine() == -1) {
        Beep();
        return;
    }
    if (CGopherItem* item = LineItem(state_.AttributePopupLine()))
        ShowItemInfo(*item);
    else
        Beep();
}

void CGopherFrame::CmdFetchAttributes() {
    if (state_.MarkerPopupLine() == -1) {
        ShowBox("Internal error - OnFetchAttributes", "", BoxIcon::None, BoxButtons::Ok);
        return;
    }
    const int line = state_.MarkerPopupLine();
    CGopherItem* item = LineItem(line);
    if (!item) {
        Beep();
        return;
    }
    item->FetchItemAttributes(state_.Settings());
    if (!closed_)
        InvalidateLine(line); // the marker may have changed
}

void CGopherFrame::ShowItemInfo(const CGopherItem& item) {
    const std::optional<std::string> url = ItemUrl(item);
    const std::string shown = url ? *url : "none (" + GopherUrlProblem(item) + ")";
    ShowInfoBox(ItemInfoText(item) + "\nURL:\t" + shown, "Info on " + item.displayName,
                url.value_or(""));
}

void CGopherFrame::CmdReload() {
    if (!state_.Reload()) {
        Beep(); // the history and bookmark lists come from no server
        return;
    }
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdForward() {
    if (!state_.CanGoForward()) {
        Beep();
        return;
    }
    state_.Forward();
    if (!closed_) {
        ShowAddressOfCurrentMenu();
        RelayoutClient();
    }
}

void CGopherFrame::CmdFind() {
    toolbar_->FocusFind();
}

void CGopherFrame::CmdFindNext() {
    if (findText_.isEmpty()) {
        CmdFind();
        return;
    }
    const QString wanted = findText_;
    const int before = state_.TopLine();
    InvalidateSelectedLine();
    const bool found = state_.FindNext([&wanted](const ItemFields& item) {
        return MenuLineText(item.displayName).contains(wanted, Qt::CaseInsensitive);
    });
    if (!found) {
        Beep();
        return;
    }
    ScrollPixels(state_.TopLine() - before);
    InvalidateSelectedLine();
    FocusMenu();
}

void CGopherFrame::CmdCopyUrl(int line) {
    const CGopherItem* item = LineItem(line);
    if (!item || !state_.IsSelectable(line)) {
        Beep();
        return;
    }
    const std::optional<std::string> url = ItemUrl(*item);
    if (!url) {
        ShowSorry(NoUrlMessage(*item));
        return;
    }
    QGuiApplication::clipboard()->setText(MenuLineText(*url));
}

void CGopherFrame::CmdStopTransfer() {
    // Nothing under way: Escape does nothing, as a browser's Stop.
    const int slot = NewestBusySlot();
    if (slot >= 0)
        SetSlotState(slot, Aborted);
}

void CGopherFrame::CmdItemPopup() {
    const int line = state_.SelectedLine();
    CGopherItem* item = LineItem(line);
    if (!item || state_.Previewing()) {
        Beep();
        return;
    }
    // The type image's entries and, for a Gopher+ item, what its marker
    // offers, in one pop-up under the line.
    std::vector<PopupEntry> entries = AttributeMenuEntries(*item);
    if (item->Has(GopherPlus)) {
        if (item->Has(AttributesFetched))
            entries.push_back({"Views", 0, ViewEntries(*item, kCommandFirstView)});
        else
            entries.push_back(FetchMenuEntries().front());
    }
    const QPoint anchor = ClientArea()->mapToGlobal(
        QPoint(TextX(), (line - state_.TopLine() + 1) * metrics_.lineHeight));
    state_.SetAttributePopupLine(line);
    state_.SetMarkerPopupLine(line);
    Desktop* desktop = GetDesktop();
    const int command = desktop ? desktop->PopupMenu(anchor.x(), anchor.y(), entries) : 0;
    if (command > 0 && !closed_)
        PostCommand(static_cast<CommandId>(command));
}

void CGopherFrame::CmdAbout() {
    ShowBox(std::string("Corvane\nVersion ") + CORVANE_VERSION, "About Corvane",
            BoxIcon::Information, BoxButtons::Ok);
}

// The window takes up what the set-up dialogs leave, whatever their outcome.
void CGopherFrame::CmdGopherSetUp() {
    RunSetUpBox(this, state_.Settings());
    state_.Cache().SetRetention(state_.Settings().MenuRetain);
}

void CGopherFrame::CmdNetworkSetUp() {
    const NetworkSetUpResult result = RunNetworkSetUp(this);
    state_.Settings().NetworkFlags = result.NetworkFlags();
}

} // namespace corvane
