// Every command of the browser window by name. The numbers are those the
// menus, the accelerators, the pop-ups and the status strip have always sent;
// the desktop port's pop-up menus give them back, and the Gopher+ pop-ups of
// gplus/ are built from them, so they sit in the platform layer.
#pragma once

namespace corvane {

enum class CommandId : int {
    None = 0,
    SelectPreviousLine = 38,
    SelectNextLine = 40,
    About = 100,
    Exit = 107,
    HelpContents = 113,
    HelpSearch = 114,
    ShowBookmarks = 116,
    MarkItem = 117,
    MarkMenu = 118,
    HideBookmarks = 119,
    RemoveBookmark = 120,
    SaveBookmarksAs = 121,
    NetworkSetUp = 122,
    CreateBookmark = 123,
    EditBookmark = 124,
    ViewerSetUp = 125,
    LanguageSetUp = 126,
    ServerSetUp = 127,
    FlushCache = 128,
    CopyMode = 129,
    PreviousMenu = 150,
    History = 151,
    StartTimer = 152,
    PopupInfo = 153,
    Flip = 154,
    FetchAttributes = 250,
    FirstView = 251, // 251-270: the item's views, in order
    LastView = 270,
    InfoOnItem = 360,
    ClearBookmarks = 402,
    LoadBookmarks = 403,
    SaveBookmarks = 404,
    GopherSetUp = 405,
    GoHome = 406,
    FetchItem = 407,
    AdminText = 610, // 611-630: the admin item's views
    FirstAdminView = 611,
    LastAdminView = 630,
    AbstractText = 650, // 651-670: the abstract item's views
    FirstAbstractView = 651,
    LastAbstractView = 670,
    AppendBookmarks = 714,
    InitialBookmarks = 800,
    // This program's own, beside those above.
    Reload = 900,
    Forward = 901,
    FindInMenu = 902,
    FindNext = 903,
    CopyUrl = 904,      // the selected line's URL
    PopupCopyUrl = 905, // the URL of the line whose pop-up was open
    FocusAddress = 906,
    ItemPopup = 907, // the selected line's pop-up, from the keyboard
    FixedPitchFont = 908,
    StopTransfer = 909, // aborts the newest transfer (Escape)
    MenuFont = 910,     // the font dialog for the menu font
    NewTab = 911,
    CloseTab = 912,
    NextTab = 913,
    PreviousTab = 914,
    FirstTab = 915, // 915-923: Ctrl+1 ... Ctrl+9
    LastTab = 923,
    OpenInNewTab = 924, // the selected line, in a new tab
    SearchHistory = 925,
    RememberHistory = 926,
    ClearHistory = 927,
    ReopenTabs = 928,
};

constexpr int ToInt(CommandId id) {
    return static_cast<int>(id);
}

// True when `id` lies in first..last, both included.
constexpr bool InCommandRange(int id, CommandId first, CommandId last) {
    return id >= ToInt(first) && id <= ToInt(last);
}

} // namespace corvane
