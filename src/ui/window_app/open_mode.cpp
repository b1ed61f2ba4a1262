/*
 * Opens a single URL without the main window and turns the outcome into an exit status. A web link
 * is resolved first, to a gopher item or to the web browser. Opening the item then leads to a menu
 * written to stdout, to document windows shown through the session's callback, or to a launched
 * viewer that is waited for. Because these outcomes are told apart by the returned menu, the shown
 * flag and the count of started children, the order of the checks matters.
 */
#include "ui/window_app/open_mode.h"

#include "browser/menu_lines.h"
#include "browser/web_opener.h"
#include "headless/headless_session.h"
#include "headless/listing_output.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "platform/catalogue.h"
#include "ui/document_window.h"
#include "ui/html_as_text.h"
#include "ui/qt_desktop.h"
#include "ui/window_app/exit_signals.h"
#include "viewers/launched_viewers.h"
#include "viewers/temp_files.h"

#include "ui/window_app/application_identity.h"
#include "ui/window_app/translations.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace corvane {

namespace {

// A Gopher+ string "+TYPE [LANGUAGE]" asks for that view.
void AskForView(CGopherItem& item, const GopherUrl& url) {
    if (!url.hasPlus || url.plus.size() < 2 || url.plus[0] != '+')
        return;
    const std::string view = url.plus.substr(1);
    const size_t blank = view.find(' ');
    CGopherView wanted;
    // "+text/plain En_US" gives the type "text/plain" and the language "En_US". Without a blank
    // the whole string is the type and the language stays empty.
    wanted.viewType = view.substr(0, blank);
    if (blank != std::string::npos)
        wanted.language = view.substr(blank + 1);
    // A string such as "+ En_US" has its blank first and so names no type; the item is left
    // unchanged.
    if (wanted.viewType.empty())
        return;
    // The wanted view replaces the whole list and so has index 0, which RunOpenMode() passes to
    // OpenItem() when HasViews is set.
    item.Attributes().views = {wanted};
    item.flags |= GopherPlus | HasViews;
}

// Asked before QApplication is created, because Qt ends the process when it finds no usable
// display. A variable that is set but empty does not count.
bool HaveDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// The program's own document windows without the main window: Qt starts at
// the first document; its dialogs and boxes are Qt's own.
class HeadlessDocuments {
public:
    bool Show(const DocumentToShow& document) {
        if (!app_) {
            if (!HaveDisplay()) {
                std::fprintf(stderr, "%s: The document cannot be shown: there is no display\n%s\n",
                             kSorryCaption, document.title.c_str());
                return false;
            }
            app_ = std::make_unique<QApplication>(argc_, argv_);
            SetApplicationIdentity();
            translations_ = std::make_unique<Translations>();
            translations_->Load(QLocale());
            // A signal closes the windows instead of ending the process, so WaitForWindows() can
            // return in the usual way.
            signals_ = std::make_unique<ExitSignals>([] { CloseDocumentWindows(); });
        }
        DocumentServices services;
        services.chooseFile = [](const FileDialogRequest& request) {
            return RunFileDialog(nullptr, request);
        };
        services.showSorry = [](const std::string& text) {
            QMessageBox::warning(nullptr, ToDisplayText(CatalogueText(kSorryCaption)),
                                 ToDisplayText(text));
        };
        if (document.kind == DocumentKind::Html)
            return OpenPageAsText(document, services);
        return OpenDocumentWindow(document, services);
    }

    // Runs until the last document window is closed.
    void WaitForWindows() {
        // The event loop ends when the last window closes, so it is not entered when none is open:
        // nothing would end it.
        if (app_ && !DocumentWindows().empty())
            QApplication::exec();
    }

private:
    // QApplication keeps references to these arguments, so they are members declared ahead of it
    // and destroyed after it. The translations and the signal notifier come later and go first.
    int argc_ = 1;
    char name_[8] = "corvane";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<Translations> translations_;
    std::unique_ptr<ExitSignals> signals_;
};

// A web link opens as the window opens it: a gopher:// URL in its place,
// a browser scheme in the web browser, which is waited for.
std::unique_ptr<CGopherItem> LinkedItem(const std::string& url, int& status) {
    // The status counts only when no item is returned. It starts as failure, and only a browser
    // that was started and did not fail turns it into 0.
    status = 1;
    const LinkRoute route = RouteOfLink(url);
    if (route == LinkRoute::WebBrowser) {
        // Whether a browser was really started is read from the change in the child count.
        const unsigned long before = StartedChildCount();
        OpenInWebBrowser(url);
        const bool started = StartedChildCount() != before;
        WaitForLaunchedViewers([] { return ConsoleDesktop::EndingSignal() != 0; });
        status = started && !ConsoleDesktop::EndingSignal() && ReportFailedViewers() == 0 ? 0 : 1;
        return nullptr;
    }
    if (route != LinkRoute::Gopher)
        return nullptr;
    GopherUrl parsed;
    std::string error;
    if (!ParseGopherUrl(url, parsed, error)) {
        ShowSorry(CatalogueFormat("The address %1 cannot be opened:\n%2", {url, error}));
        return nullptr;
    }
    return ItemFromUrl(parsed, url);
}

} // namespace

int RunOpenMode(int argc, char** argv) {
    constexpr const char* kUsageLine = "corvane --open URL";
    // The count is tested first, so argv[0] is read only when there is exactly one argument. A
    // leading '-' marks an option, not a URL.
    if (argc != 1 || argv[0][0] == '-')
        return UsageError(argc == 0 ? "--open needs a URL" : "--open takes one URL", kUsageLine);
    HeadlessSession session;
    if (int status = session.Start(argv[0], kUsageLine))
        return status;
    RemoveStaleTempFiles();
    HeadlessDocuments documents;
    bool shown = false;
    session.desktop.documentViewer = [&](const DocumentToShow& document) {
        // Show() stands on the left so that it runs for each document; one that was shown keeps
        // the flag true if a later one fails.
        shown = documents.Show(document) || shown;
        return shown;
    };
    const GopherUrl& url = session.url;
    std::unique_ptr<CGopherItem>& item = session.item;
    if (std::optional<std::string> web = WebLinkUrl(*item)) {
        int status = 0;
        item = LinkedItem(*web, status);
        if (!item)
            return status;
    }
    AskForView(*item, url);

    const unsigned long startedBefore = StartedChildCount();
    std::unique_ptr<CGopherMenu> menu =
        item->OpenItem(session.settings, item->Has(HasViews) ? 0 : -1);
    // A signal stopped the transfer (its file is gone) or came after it.
    if (ConsoleDesktop::EndingSignal())
        return 1;
    // A menu goes to stdout as a listing, and the status tells whether it could be written.
    if (menu)
        return WriteListing(*menu, stdout) ? 0 : 1;
    if (shown) {
        documents.WaitForWindows();
        return 0;
    }
    // With no menu and no window, success depends on a viewer having been started by OpenItem();
    // the children counted before it do not matter.
    const bool started = StartedChildCount() != startedBefore;
    // The file stays: what a launcher handed it to may still read it. A
    // later start removes it once it is a day old.
    WaitForLaunchedViewers([] { return ConsoleDesktop::EndingSignal() != 0; });
    if (ConsoleDesktop::EndingSignal())
        return 1;
    const bool failed = ReportFailedViewers() > 0;
    // A type 7 item is a search, and without words nothing may have been opened, so the hint tells
    // how the URL carries them.
    if (!started && url.type == '7' && !url.hasSearch)
        std::fputs("corvane: a search URL needs its words after %09\n", stderr);
    return started && !failed ? 0 : 1;
}

} // namespace corvane
