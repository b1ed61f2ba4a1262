// The window's lasting history: what is recorded as tabs open items, the
// Options that keep or clear it, Search History, and the tabs reopened at
// start.
#include "ui/gopher_frame.h"

#include "config/gopher_setup.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "items/gopher_url.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "ui/dialogs/history_search_dialog.h"
#include "ui/qt_desktop.h"

#include <QAction>

#include <chrono>
#include <fstream>

namespace corvane {

namespace {

constexpr const char* kHistorySection = "History";
constexpr const char* kRememberKey = "RememberHistory";
constexpr const char* kReopenKey = "ReopenTabs";
constexpr const char* kSessionSection = "Session";
// Room for a long URL in the session's lines.
constexpr size_t kSessionUrlBuffer = 8192;

// Wall-clock seconds since the system clock's epoch, not a steady count: a changed clock can make
// a later visit carry an earlier time.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A missing key yields defaultValue, and whatever is not zero counts as on. The callers here pass
// 1 for RememberHistory and 0 for ReopenTabs, so with nothing in the INI file history is kept but
// tabs are not reopened.
bool IniFlag(const char* key, int defaultValue) {
    return GetProfileInt(IniPath(), kHistorySection, key, defaultValue) != 0;
}

// A null action is skipped. QAction::setChecked emits toggled but not triggered, so setting the
// mark does not count as the user choosing the command.
void SetChecked(QAction* action, bool on) {
    if (action)
        action->setChecked(on);
}

} // namespace

// Both callbacks are installed even when history is off. RecordOpened and IndexDocument test
// history_ themselves, so CmdRememberHistory can switch recording on or off later by creating or
// dropping the recorder, with no rewiring.
void CGopherFrame::StartHistory() {
    const bool remember = IniFlag(kRememberKey, 1);
    SetChecked(CommandAction(CommandId::RememberHistory), remember);
    SetChecked(CommandAction(CommandId::ReopenTabs), IniFlag(kReopenKey, 0));
    tabs_.Shared().itemOpened = [this](const CGopherItem& item, const CGopherMenu* menu) {
        RecordOpened(item, menu);
    };
    qtDesktop_->documentShown = [this](const DocumentToShow& document) { IndexDocument(document); };
    if (remember && !history_)
        history_ = std::make_unique<HistoryRecorder>(DefaultHistoryPath());
}

// Without a menu the item's display name serves as title and only the visit is recorded. The text
// of a document goes to the index separately, through IndexDocument, once it is shown.
void CGopherFrame::RecordOpened(const CGopherItem& item, const CGopherMenu* menu) {
    if (!history_)
        return;
    const std::string url = FormatGopherUrl(item);
    const std::string title = menu ? menu->title : item.displayName;
    history_->Record(url, title, item.type, Now());
    if (menu) // the names, gathered here; the index is written by the worker
        history_->Index(url, title, item.type, Now(), MenuIndexText(*menu));
}

void CGopherFrame::IndexDocument(const DocumentToShow& document) {
    if (!history_ || document.kind != DocumentKind::Text || document.url.empty())
        return;
    std::ifstream in(document.path, std::ios::binary);
    // One byte beyond the limit is asked for, so a file longer than the limit gives limit + 1
    // bytes and differs from one that just fits.
    std::string text(kIndexedTextLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short file ends the read in a failed state, but gcount still holds the bytes that arrived.
    // A file that did not open gives 0, hence an empty text.
    text.resize(static_cast<size_t>(in.gcount()));
    history_->Index(document.url, document.title, '0', Now(), std::string(IndexableText(text)));
}

void CGopherFrame::ReportHistoryFailure() {
    if (!history_)
        return;
    const std::string failure = history_->TakeFailure();
    if (failure.empty())
        return;
    // Told once, after the tick: never from inside another box.
    RunOperation([failure] { ShowSorry(failure); });
}

// The recorder's existence is the current setting: history_ null means off, so the command turns
// it on. The INI value written here is what StartHistory reads next time.
void CGopherFrame::CmdRememberHistory() {
    const bool remember = !history_;
    WriteProfileString(IniPath(), kHistorySection, std::string(kRememberKey),
                       std::string(remember ? "1" : "0"));
    SetChecked(CommandAction(CommandId::RememberHistory), remember);
    if (remember)
        history_ = std::make_unique<HistoryRecorder>(DefaultHistoryPath());
    else
        history_.reset(); // what is queued is still written
}

void CGopherFrame::CmdClearHistory() {
    if (ShowBox("Clear the whole history, and the text of every page it keeps?", "Clear History",
                BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    if (history_) {
        // The order matters: Flush follows Clear so that a failure in the clearing can already be
        // picked up by ReportHistoryFailure.
        history_->Clear();
        history_->Flush();
        ReportHistoryFailure();
        return;
    }
    HistoryStore store(DefaultHistoryPath()); // history off: cleared all the same
    if (!store.Clear())
        ShowSorry(store.Failure());
}

void CGopherFrame::CmdSearchHistory() {
    // The dialog is built and connected once, then reused. A second connect would open each chosen
    // entry twice. The frame is its parent, so Qt deletes it along with the window.
    if (!historySearch_) {
        historySearch_ = new HistorySearchDialog(this);
        connect(historySearch_, &HistorySearchDialog::OpenRequested, this,
                [this](const QString& url, const QString& title) {
                    // Copied into strings of their own because the operation captures them by
                    // value and must not depend on the signal's references.
                    const std::string u = url.toStdString(), t = title.toStdString();
                    RunOperation([this, u, t] {
                        State().OpenLink(u, true, t);
                        if (!closed_)
                            RelayoutClient();
                    });
                });
    }
    if (history_)
        history_->Flush(); // what was just read is found too
    historySearch_->show();
    historySearch_->raise();
    historySearch_->activateWindow();
    historySearch_->FocusSearch();
}

void CGopherFrame::CmdReopenTabs() {
    const bool reopen = !IniFlag(kReopenKey, 0);
    WriteProfileString(IniPath(), kHistorySection, std::string(kReopenKey),
                       std::string(reopen ? "1" : "0"));
    SetChecked(CommandAction(CommandId::ReopenTabs), reopen);
    // SessionUrls tests the flag before it reads the section, so with the option off it returns
    // nothing, whatever is stored.
    if (!reopen)
        WriteProfileString(IniPath(), kSessionSection, std::nullopt, std::nullopt);
}

std::vector<std::string> CGopherFrame::SessionUrls() const {
    std::vector<std::string> urls;
    if (!IniFlag(kReopenKey, 0))
        return urls;
    for (const std::string& key : GetProfileKeys(IniPath(), kSessionSection)) {
        const std::string url =
            GetProfileString(IniPath(), kSessionSection, key, "", kSessionUrlBuffer);
        if (url.rfind("gopher://", 0) == 0)
            urls.push_back(url);
    }
    return urls;
}

// Writes one URL for each tab that has an item to go back to, in tab order. A tab outside the
// special lists gives the source item of its current menu; one inside them, or with no menu, gives
// FlipItem. Tabs without an item are left out.
void CGopherFrame::SaveSession() {
    if (!IniFlag(kReopenKey, 0))
        return;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < tabs_.Count(); ++i) {
        const BrowserState& tab = tabs_.At(i);
        const CGopherItem* source = tab.SpecialDepth() == 0 && tab.Current()
                                        ? tab.Current()->sourceItem.get()
                                        : tab.FlipItem();
        // Keys are numbered by entries written, not by tab index, so skipped tabs leave no gap: if
        // the second of three tabs has no item, the others become Tab1 and Tab2.
        if (source)
            entries.emplace_back("Tab" + std::to_string(entries.size() + 1),
                                 FormatGopherUrl(*source));
    }
    WriteProfileSection(IniPath(), kSessionSection, entries);
}

} // namespace corvane
