// The window's menu "MainMenu", its accelerators and the table from command
// id to handler.
#include "ui/gopher_frame.h"

#include "browser/menu_lines.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_url.h"
#include "net/connection_table.h"
#include "net/known_hosts.h"
#include "platform/catalogue.h"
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
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace corvane {

namespace {

// One entry of a pop-up: None is a separator.
struct MenuEntry {
    CommandId id;
    const char* text; // the name, translated in the "MainMenu" context
    const char* key;  // shown in the shortcut column, or nullptr
    // The state at start only. For the ids in BrowserState::StatefulCommands(),
    // UpdateCommandStates sets it anew from the browser state.
    bool grayed;
};

struct PopupDefinition {
    const char* title;
    std::vector<MenuEntry> entries;
};

// Built at the first call and kept from then on. The texts stay untranslated here, and each
// literal is the lookup key for its translation, including the blank at the end of some of them,
// so changing even that blank loses the translation. A new key has to be added in two places:
// here, where it is shown, and in BrowserKeyCommand or KeyPressed, where it takes effect.
const std::vector<PopupDefinition>& MainMenu() {
    static const std::vector<PopupDefinition> menu = {
        {QT_TRANSLATE_NOOP("MainMenu", "&Commands"),
         {
             {CommandId::GoHome, QT_TRANSLATE_NOOP("MainMenu", "&Go Home"), nullptr, false},
             {CommandId::FetchItem, QT_TRANSLATE_NOOP("MainMenu", "&Fetch Item"), nullptr, false},
             {CommandId::InfoOnItem, QT_TRANSLATE_NOOP("MainMenu", "&Info on Item"), nullptr,
              false},
             {CommandId::PreviousMenu, QT_TRANSLATE_NOOP("MainMenu", "&Previous Menu"), "p", false},
             {CommandId::Forward, QT_TRANSLATE_NOOP("MainMenu", "F&orward"), "Alt+Right", true},
             {CommandId::Reload, QT_TRANSLATE_NOOP("MainMenu", "&Reload"), "F5", false},
             {CommandId::History, QT_TRANSLATE_NOOP("MainMenu", "&History"), nullptr, false},
             {CommandId::Flip, QT_TRANSLATE_NOOP("MainMenu", "F&lip"), nullptr, false},
             {CommandId::SearchHistory, QT_TRANSLATE_NOOP("MainMenu", "Search Hi&story..."),
              "Ctrl+H", false},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::NewTab, QT_TRANSLATE_NOOP("MainMenu", "New &Tab"), "Ctrl+T", false},
             {CommandId::OpenInNewTab, QT_TRANSLATE_NOOP("MainMenu", "Open in New Ta&b"),
              "Ctrl+Enter", true},
             {CommandId::CloseTab, QT_TRANSLATE_NOOP("MainMenu", "Close Tab"), "Ctrl+W", false},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::FocusAddress, QT_TRANSLATE_NOOP("MainMenu", "Go to &Address..."), "Ctrl+L",
              false},
             {CommandId::FindInMenu, QT_TRANSLATE_NOOP("MainMenu", "Fin&d in Menu..."), "Ctrl+F",
              false},
             {CommandId::FindNext, QT_TRANSLATE_NOOP("MainMenu", "Find &Next"), "F3", false},
             {CommandId::CopyUrl, QT_TRANSLATE_NOOP("MainMenu", "Copy &URL"), "Ctrl+C", true},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::Exit, QT_TRANSLATE_NOOP("MainMenu", "&Exit"), "Ctrl+Q", false},
         }},
        {QT_TRANSLATE_NOOP("MainMenu", "&Options"),
         {
             {CommandId::FlushCache, QT_TRANSLATE_NOOP("MainMenu", "&Flush Cache"), nullptr, false},
             {CommandId::CopyMode, QT_TRANSLATE_NOOP("MainMenu", "&Copy Mode"), nullptr, false},
             {CommandId::FixedPitchFont, QT_TRANSLATE_NOOP("MainMenu", "Fi&xed-pitch Font"),
              nullptr, false},
             {CommandId::MenuFont, QT_TRANSLATE_NOOP("MainMenu", "&Menu Font..."), nullptr, false},
             {CommandId::GopherSetUp, QT_TRANSLATE_NOOP("MainMenu", "&Gopher Set Up..."), nullptr,
              false},
             {CommandId::NetworkSetUp, QT_TRANSLATE_NOOP("MainMenu", "&Network Set Up..."), nullptr,
              false},
             {CommandId::ViewerSetUp, QT_TRANSLATE_NOOP("MainMenu", "&Viewer Set up..."), nullptr,
              false},
             {CommandId::LanguageSetUp, QT_TRANSLATE_NOOP("MainMenu", "&Language Set up..."),
              nullptr, false},
             {CommandId::ServerSetUp, QT_TRANSLATE_NOOP("MainMenu", "&Server Set up..."), nullptr,
              false},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::RememberHistory, QT_TRANSLATE_NOOP("MainMenu", "&Remember History"),
              nullptr, false},
             {CommandId::ClearHistory, QT_TRANSLATE_NOOP("MainMenu", "Clear &History..."), nullptr,
              false},
             {CommandId::ReopenTabs, QT_TRANSLATE_NOOP("MainMenu", "Reopen &Tabs at Start"),
              nullptr, false},
         }},
        {QT_TRANSLATE_NOOP("MainMenu", "&Bookmarks"),
         {
             {CommandId::MarkItem, QT_TRANSLATE_NOOP("MainMenu", "&Mark Item"), nullptr, true},
             {CommandId::MarkMenu, QT_TRANSLATE_NOOP("MainMenu", "Mark Men&u"), nullptr, false},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::ShowBookmarks, QT_TRANSLATE_NOOP("MainMenu", "Show &Bookmarks "), nullptr,
              false},
             {CommandId::HideBookmarks, QT_TRANSLATE_NOOP("MainMenu", "&Hide Bookmarks "), nullptr,
              true},
             {CommandId::RemoveBookmark, QT_TRANSLATE_NOOP("MainMenu", "&Remove Bookmark"), nullptr,
              true},
             {CommandId::ClearBookmarks, QT_TRANSLATE_NOOP("MainMenu", "&Clear All Bookmarks"),
              nullptr, true},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::CreateBookmark, QT_TRANSLATE_NOOP("MainMenu", "Crea&te Bookmark..."),
              nullptr, false},
             {CommandId::EditBookmark, QT_TRANSLATE_NOOP("MainMenu", "&Edit Bookmark..."), nullptr,
              true},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::LoadBookmarks, QT_TRANSLATE_NOOP("MainMenu", "&Load Bookmarks... "),
              nullptr, false},
             {CommandId::AppendBookmarks, QT_TRANSLATE_NOOP("MainMenu", "A&ppend Bookmarks... "),
              nullptr, false},
             {CommandId::SaveBookmarks, QT_TRANSLATE_NOOP("MainMenu", "&Save Bookmarks... "),
              nullptr, false},
             {CommandId::SaveBookmarksAs, QT_TRANSLATE_NOOP("MainMenu", "Save Bookmarks &As ... "),
              nullptr, false},
         }},
        {QT_TRANSLATE_NOOP("MainMenu", "&Help"),
         {
             {CommandId::HelpContents, QT_TRANSLATE_NOOP("MainMenu", "&Contents "), "F1", false},
             {CommandId::HelpSearch, QT_TRANSLATE_NOOP("MainMenu", "&Search"), nullptr, false},
             {CommandId::None, nullptr, nullptr, false},
             {CommandId::About, QT_TRANSLATE_NOOP("MainMenu", "&About Corvane..."), nullptr, false},
         }},
    };
    return menu;
}

} // namespace

// Turns the table into menus. Each action carries its command id and leads to OnCommand, the same
// way in that the keys use, so a command behaves alike from both.
void CGopherFrame::BuildMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    for (const PopupDefinition& popup : MainMenu()) {
        QMenu* menu = bar->addMenu(QCoreApplication::translate("MainMenu", popup.title));
        for (const MenuEntry& entry : popup.entries) {
            if (entry.id == CommandId::None) {
                menu->addSeparator();
                continue;
            }
            // The entry's key is shown in the shortcut column and told to
            // readers apart from the name. The keys themselves are handled
            // by KeyPressed: the shortcut only acts while the menu itself
            // has the focus.
            QAction* action = menu->addAction(QCoreApplication::translate("MainMenu", entry.text));
            if (entry.key) {
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.key)));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            action->setData(ToInt(entry.id));
            action->setEnabled(!entry.grayed);
            // These four are switches and show a check mark. An entry that is to act as a switch
            // has to be named here, since the table has no column for it.
            if (entry.id == CommandId::CopyMode || entry.id == CommandId::FixedPitchFont ||
                entry.id == CommandId::RememberHistory || entry.id == CommandId::ReopenTabs)
                action->setCheckable(true);
            const CommandId id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            // The map holds one action per id. If an id stood in the table twice, the later action
            // would replace the earlier one here, and the earlier one would no longer follow state
            // changes.
            actions_[id] = action;
        }
    }
}

// Null for commands without a menu entry, such as NextTab or StopTransfer, and for every id before
// BuildMenuBar has run. Callers have to test the result.
QAction* CGopherFrame::CommandAction(CommandId id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CGopherFrame::UpdateCommandStates() {
    // Comes before the test for an empty menu, so changes are announced even while there are no
    // actions to update.
    AnnounceChanges();
    if (actions_.empty())
        return;
    for (CommandId id : BrowserState::StatefulCommands()) {
        if (QAction* action = CommandAction(id))
            action->setEnabled(State().CommandEnabled(id));
    }
    // Forward exists both as a menu entry and in the toolbar. Both are refreshed here, so that
    // they do not disagree.
    if (toolbar_)
        toolbar_->SetForwardEnabled(State().CanGoForward());
}

namespace {

// The browser keys beside the design's accelerators.
CommandId BrowserKeyCommand(int key, Qt::KeyboardModifiers modifiers) {
    // Drops the other modifier bits, above all the keypad bit. Without this, Ctrl with the
    // keypad's Enter would not compare equal to Ctrl alone and would not open a tab.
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
        case Qt::Key_T:
            return CommandId::NewTab;
        case Qt::Key_W:
            return CommandId::CloseTab;
        case Qt::Key_H:
            return CommandId::SearchHistory;
        case Qt::Key_Tab:
            return CommandId::NextTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return CommandId::OpenInNewTab;
        default:
            // Ctrl+1 to Ctrl+9 map to consecutive ids from FirstTab. Ctrl+3 gives FirstTab + 2,
            // which RunCommand turns back into tab index 2. The tab ids therefore have to stay
            // contiguous and in order.
            if (key >= Qt::Key_1 && key <= Qt::Key_9)
                return static_cast<CommandId>(ToInt(CommandId::FirstTab) + (key - Qt::Key_1));
            return CommandId::None;
        }
    }
    // With Shift held, Qt usually reports the Tab key as Backtab, so both codes are accepted.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (key == Qt::Key_Backtab || key == Qt::Key_Tab))
        return CommandId::PreviousTab;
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

// The tab and history keys, which work wherever the focus is.
bool IsTabKeyCommand(CommandId command) {
    return command == CommandId::NewTab || command == CommandId::CloseTab ||
           command == CommandId::NextTab || command == CommandId::PreviousTab ||
           command == CommandId::SearchHistory ||
           InCommandRange(ToInt(command), CommandId::FirstTab, CommandId::LastTab);
}

} // namespace

// Tries the plain keys first, then the letter "p", then the browser keys, and hands what is left
// to ScrollKey. The first match wins. The result tells the caller whether the key was used; for a
// command that is so even if the command merely beeped.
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
        // The letter is matched by the text it types, not by its key code, so Shift+P, which types
        // "P", does not go back. Shift is left out of this test because the text already shows its
        // effect.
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
    // PreviousMenu has two keys that must be told apart here. Alt+Left is accepted by its key
    // code, while Backspace gives the same command but fails that test and goes on to the base
    // class, so it can still delete text in a field. CopyUrl, OpenInNewTab and ItemPopup are not
    // in the list for the same reason.
    const CommandId command = BrowserKeyCommand(event->key(), event->modifiers());
    const bool windowKey = command == CommandId::Exit || command == CommandId::Reload ||
                           command == CommandId::Forward || command == CommandId::FindNext ||
                           command == CommandId::FocusAddress || command == CommandId::FindInMenu ||
                           IsTabKeyCommand(command) ||
                           (command == CommandId::PreviousMenu && event->key() == Qt::Key_Left);
    if (windowKey) {
        OnCommand(command);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Menu actions and keys both come through here, so that every such command runs inside
// RunOperation. The id is captured by value and does not depend on the caller's variable.
void CGopherFrame::OnCommand(CommandId id) {
    RunOperation([this, id] { RunCommand(id); });
}

// Ids with a case of their own are handled in the switch. The rest fall out of it and are tried as
// a tab number, then as a command of a pop-up menu. A graying of the menu entry does not stop a
// key from getting here, which is why handlers check their own preconditions and beep.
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
        ShowList(State().History());
        return;
    case CommandId::NewTab:
        CmdNewTab();
        return;
    case CommandId::CloseTab:
        CmdCloseTab();
        return;
    case CommandId::NextTab:
        tabs_.ActivateNext();
        return;
    case CommandId::PreviousTab:
        tabs_.ActivatePrevious();
        return;
    case CommandId::OpenInNewTab:
        OpenLineInNewTab(State().SelectedLine());
        return;
    case CommandId::SearchHistory:
        CmdSearchHistory();
        return;
    case CommandId::RememberHistory:
        CmdRememberHistory();
        return;
    case CommandId::ClearHistory:
        CmdClearHistory();
        return;
    case CommandId::ReopenTabs:
        CmdReopenTabs();
        return;
    // Hiding the bookmarks is the same action as flipping; the two differ only in when their menu
    // entries are enabled.
    case CommandId::Flip:
    case CommandId::HideBookmarks:
        Flip();
        return;
    case CommandId::Exit:
        RequestExit();
        return;
    case CommandId::FlushCache:
        State().Cache().FlushAll();
        return;
    case CommandId::CopyMode:
        CmdCopyMode();
        return;
    case CommandId::ShowBookmarks:
        ShowList(State().Bookmarks());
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
        CmdCopyUrl(State().SelectedLine());
        return;
    // Works on the line the pop-up was opened for, which need not be the selected one that CopyUrl
    // takes.
    case CommandId::PopupCopyUrl:
        CmdCopyUrl(State().AttributePopupLine());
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
    // The flag separates the two commands: false loads, true appends.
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
    if (InCommandRange(ToInt(id), CommandId::FirstTab, CommandId::LastTab)) {
        // Activate takes an index from 0, so FirstTab itself selects index 0.
        tabs_.Activate(ToInt(id) - ToInt(CommandId::FirstTab));
        return;
    }
    // The order of the test matters: closed_ is read after the command has run, because the window
    // may have been closed meanwhile and must not be laid out again then.
    if (State().RunPopupCommand(ToInt(id)) && !closed_)
        RelayoutClient();
}

// Beeps when the selected line has no item. The line that stands for the previous menu also has an
// item, but it goes back through PreviousMenu instead of being fetched as a new step forward.
void CGopherFrame::CmdFetchItem() {
    CGopherItem* item = LineItem(State().SelectedLine());
    if (!item) {
        Beep();
        return;
    }
    if (State().IsPreviousLine(State().SelectedLine())) {
        PreviousMenu();
        return;
    }
    State().NavigateTo(*item, true, -1);
    RelayoutClient();
}

void CGopherFrame::CmdInfoOnItem() {
    if (CGopherItem* item = LineItem(State().SelectedLine()))
        ShowItemInfo(*item);
    else
        Beep();
}

void CGopherFrame::CmdCopyMode() {
    CGopherSetup& settings = State().Settings();
    // Whatever is not 0 becomes 0, and 0 becomes 1, so a stored value of 2 is switched off by the
    // first call and on, as 1, by the next.
    settings.CopyMode = settings.CopyMode ? 0 : 1;
    const bool on = settings.CopyMode == 1;
    // An action chosen from the menu has already flipped its own check mark. Setting it from the
    // record keeps the mark right when the command came by another way, and the strip is given the
    // same value.
    if (QAction* action = CommandAction(CommandId::CopyMode))
        action->setChecked(on);
    if (strip_)
        strip_->ShowCopyMode(on);
}

void CGopherFrame::CmdPopupInfo() {
    // A line of -1 means that no pop-up has been opened on an item, so there is nothing to show.
    if (State().AttributePopupLine() == -1) {
        Beep();
        return;
    }
    if (CGopherItem* item = LineItem(State().AttributePopupLine()))
        ShowItemInfo(*item);
    else
        Beep();
}

void CGopherFrame::CmdFetchAttributes() {
    if (State().MarkerPopupLine() == -1) {
        ShowBox("Internal error - OnFetchAttributes", "", BoxIcon::None, BoxButtons::Ok);
        return;
    }
    // The line number is kept in a local, so the line redrawn after the fetch is the one the fetch
    // was for, even if another pop-up line has been set by then.
    const int line = State().MarkerPopupLine();
    CGopherItem* item = LineItem(line);
    if (!item) {
        Beep();
        return;
    }
    item->FetchItemAttributes(State().Settings());
    // Asked after the fetch, as the window may have been closed while it ran.
    if (!closed_)
        InvalidateLine(line); // the marker may have changed
}

// An item without a URL still gets its box: the URL line then reads "none" with the reason in
// brackets, and the separate URL argument is empty. With a URL, the same string serves for both.
void CGopherFrame::ShowItemInfo(const CGopherItem& item) {
    const std::optional<std::string> url = ItemUrl(item);
    const std::string shown = url ? *url : CatalogueFormat("none (%1)", {GopherUrlProblem(item)});
    ShowInfoBox(ItemInfoText(item) + SecurityInfoText(item) + "\n" +
                    CatalogueFormat("URL:\t%1", {shown}),
                CatalogueFormat("Info on %1", {item.displayName}), url.value_or(""));
}

void CGopherFrame::CmdReload() {
    if (!State().Reload()) {
        Beep(); // the history and bookmark lists come from no server
        return;
    }
    if (!closed_)
        RelayoutClient();
}

void CGopherFrame::CmdForward() {
    // Needed although the menu entry is grayed in this case, because Alt+Right comes here without
    // looking at the entry.
    if (!State().CanGoForward()) {
        Beep();
        return;
    }
    State().Forward();
    if (!closed_) {
        ShowAddressOfCurrentMenu();
        RelayoutClient();
    }
}

void CGopherFrame::CmdFind() {
    toolbar_->FocusFind();
}

void CGopherFrame::CmdFindNext() {
    // With nothing to look for yet, the command acts as Find and puts the focus in the find field.
    if (findText_.isEmpty()) {
        CmdFind();
        return;
    }
    const QString wanted = findText_;
    const int before = State().TopLine();
    // The search moves the selection, so the line that loses it and the line that gains it both
    // need repainting. This call marks the old one; the call after the scrolling marks the new
    // one.
    InvalidateSelectedLine();
    // The comparison uses the name as the menu displays it, ignoring case, so "news" finds "Daily
    // News".
    const bool found = State().FindNext([&wanted](const ItemFields& item) {
        return MenuLineText(item.displayName).contains(wanted, Qt::CaseInsensitive);
    });
    // Called for both outcomes, so that a hit also clears the mark left by an earlier miss.
    toolbar_->ShowNotFound(!found);
    if (!found) {
        Beep();
        return;
    }
    // Scrolls by the change of the top line. If the top line went from 10 to 14 this passes 4,
    // from 14 back to 10 it passes -4, and 0 if the match was already in view.
    ScrollPixels(State().TopLine() - before);
    InvalidateSelectedLine();
    FocusMenu();
}

// Two kinds of failure are told apart. A line that is missing or cannot be selected gives a beep,
// while an item that has no URL gives a message saying so. In both cases the clipboard keeps its
// content.
void CGopherFrame::CmdCopyUrl(int line) {
    const CGopherItem* item = LineItem(line);
    if (!item || !State().IsSelectable(line)) {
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
    const int line = State().SelectedLine();
    CGopherItem* item = LineItem(line);
    if (!item || State().Previewing()) {
        Beep();
        return;
    }
    // The type image's entries and, for a Gopher+ item, what its marker
    // offers, in one pop-up under the line.
    std::vector<PopupEntry> entries = AttributeMenuEntries(*item);
    // The marker's part depends on how much is known of the item. Once the attributes are fetched,
    // its views appear as a submenu with ids counted from kCommandFirstView; until then the first
    // fetch entry stands in their place.
    if (item->Has(GopherPlus)) {
        if (item->Has(AttributesFetched))
            entries.push_back({CatalogueKey("Views"), 0, ViewEntries(*item, kCommandFirstView)});
        else
            entries.push_back(FetchMenuEntries().front());
    }
    const QPoint anchor = ClientArea()->mapToGlobal(
        QPoint(TextX(), (line - State().TopLine() + 1) * metrics_.lineHeight));
    // Both lines are set before the pop-up opens, because the chosen command reads them later:
    // PopupInfo and PopupCopyUrl the attribute line, FetchAttributes the marker line. One of them
    // left at an old value would make its command act on the wrong item.
    State().SetAttributePopupLine(line);
    State().SetMarkerPopupLine(line);
    Desktop* desktop = GetDesktop();
    // Without a desktop the result is 0, the same as no choice, and nothing is posted.
    const int command = desktop ? desktop->PopupMenu(anchor.x(), anchor.y(), entries) : 0;
    // The choice is posted and not called directly, since this handler is itself still running
    // inside RunOperation. The window may also have closed while the pop-up was open.
    if (command > 0 && !closed_)
        PostCommand(static_cast<CommandId>(command));
}

void CGopherFrame::CmdAbout() {
    ShowBox(CatalogueFormat("Corvane\nVersion %1", {CORVANE_VERSION}), "About Corvane",
            BoxIcon::Information, BoxButtons::Ok);
}

// The window takes up what the set-up dialogs leave, whatever their outcome.
void CGopherFrame::CmdGopherSetUp() {
    // The result can be ignored: the record changes only on OK, so after Cancel the cache is
    // handed the retention it was given before or that the record already held.
    RunSetUpBox(this, State().Settings());
    State().Cache().SetRetention(State().Settings().MenuRetain);
}

void CGopherFrame::CmdNetworkSetUp() {
    const NetworkSetUpResult result = RunNetworkSetUp(this);
    // Stores the flags in the settings record that the other commands read, such as the one
    // CmdFetchAttributes passes to the fetch.
    State().Settings().NetworkFlags = result.NetworkFlags();
}

} // namespace corvane
