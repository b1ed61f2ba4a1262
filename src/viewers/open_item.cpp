// Opening an item: internal menu viewers, the program's own text and image
// windows, terminal programs, or a document fetched into a temporary file
// (or a chosen one) and handed to its viewer.
#include "config/gopher_setup.h"

#include "items/document_name.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/document_transfer_output.h"
#include "net/item_request.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "viewers/document_safety.h"
#include "viewers/keep_document.h"
#include "viewers/launch_viewer.h"
#include "viewers/own_window.h"
#include "viewers/temp_files.h"
#include "viewers/viewer_command.h"
#include "viewers/viewer_table.h"

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr size_t kSaveNameSize = 255;
// A larger web page is offered for saving: reading it as HTML would hold the
// window for seconds (4 MiB take about one).
constexpr off_t kLargestPageShownAsText = off_t{4} << 20;

const char* const kNoTempFile = CatalogueKey("Cannot open tmp file, check tmp directory setting");

// The view type an item's kind and selector give (no Gopher+ view).
std::string ViewTypeOfKind(const CGopherItem& item) {
    std::string viewType = ViewTypeFromSelector(item.selector);
    return viewType.empty() ? DefaultViewType(item.type) : viewType;
}

// A save dialog for a document that is saved rather than viewed.
std::optional<std::string> ChooseTarget(const CGopherItem& item, const std::string& title) {
    return ChooseSaveTarget(title, DocumentFileName(item));
}

ViewedDocument AsViewed(const CGopherItem& item) {
    return {item.displayName, DocumentFileName(item)};
}

// A program, script, installer or desktop entry, or a document whose type
// could not be told, is offered for saving, never opened.
void SaveInsteadOfOpening(const CGopherItem& item, const std::string& path,
                          const std::string& reason) {
    const std::optional<std::string> target =
        ChooseTarget(item, CatalogueFormat("Not opened: %1. Save it as", {reason}));
    if (target)
        MoveFetchedFile(path, *target);
    else
        unlink(path.c_str());
}

// A box that offers to keep the fetched file; it is removed unless kept.
void OfferToKeep(const CGopherItem& item, const std::string& path, const std::string& text) {
    if (!OfferToSave(text, path, AsViewed(item)))
        unlink(path.c_str());
}

// Whether the document may go to a generic opener; when not, it has been
// saved, offered for saving, or shown as text (a web page).
bool HandToGenericOpener(const CGopherItem& item, const std::string& viewType,
                         const std::string& path) {
    const OpenerCheck check = CheckForGenericOpener(path, item.selector);
    switch (check.verdict) {
    case OpenerCheck::Verdict::Open:
        return true;
    case OpenerCheck::Verdict::Save:
        SaveInsteadOfOpening(item, path, check.reason);
        return false;
    case OpenerCheck::Verdict::NoApplication:
        break;
    }
    struct stat st {};
    const bool page = IsHtmlType(check.type) || IsHtmlType(viewType);
    if (page && stat(path.c_str(), &st) == 0 && st.st_size <= kLargestPageShownAsText) {
        ShowInOwnWindow(item, DocumentKind::Html, path);
        return false;
    }
    OfferToKeep(item, path,
                CatalogueFormat("No application on this desktop opens documents of the type\n%1",
                                {check.type}));
    return false;
}

void ShowDisabled(const std::string& viewType) {
    ShowSorry(CatalogueFormat("The Viewer: %1\nFor view type:%2\nis disabled",
                              {ViewerCommand(viewType), viewType}));
}

} // namespace

std::unique_ptr<CGopherMenu> CGopherItem::OpenItem(CGopherSetup& settings, int viewIndex) {
    // Terminal and phone-book items hand their port to a program; any
    // other item without a port asks nothing and connects nowhere.
    const bool terminal = type == '8' || type == 'T' || type == '2';
    if (!terminal && !CheckItemPort(*this))
        return nullptr;
    if (Has(HasAsk) && !PrepareAsk(settings))
        return nullptr;

    std::string viewType;
    std::string plusRequest;
    if (type == '7') {
        // An index item opens by its kind's view type through the viewer
        // table; the views its server announces are passed over (servers
        // announce text/plain for search scripts).
        viewType = DefaultViewType(type);
    } else if (!Has(HasViews)) {
        viewType = ViewTypeOfKind(*this);
    } else {
        const std::vector<CGopherView>& views = AttributesOrEmpty().views;
        int chosen = viewIndex;
        if (viewIndex == -1) {
            chosen = ChooseBestView();
        } else if (static_cast<unsigned>(viewIndex) >= views.size()) {
            ShowInternalError("No Such View");
            return nullptr;
        }
        if (chosen < 0 || static_cast<size_t>(chosen) >= views.size()) {
            // No announced view has a viewer: open it as its kind says.
            viewType = ViewTypeOfKind(*this);
        } else {
            const CGopherView& view = views[static_cast<size_t>(chosen)];
            viewType = view.viewType;
            plusRequest = "\t+" + view.viewType;
            if (!view.language.empty())
                plusRequest += " " + view.language;
        }
    }

    const std::string viewer = ViewerCommand(viewType);
    if (IsInternalDirectory(viewer))
        return FetchMenu(settings, viewType, plusRequest, false);
    if (IsInternalIndex(viewer)) {
        // A disabled index type asks for no words.
        if (IsDisabled(viewType)) {
            ShowDisabled(viewType);
            return nullptr;
        }
        return SearchIndex(settings, viewType, plusRequest);
    }

    const bool saveToFile = CanSaveToFile() && settings.CopyMode != 0;
    if (!saveToFile) {
        if (viewer.empty()) {
            ShowSorry(CatalogueFormat("No Viewer for view type:\n%1", {viewType}));
            return nullptr;
        }
        std::string disabledType = IsDisabled(viewType) ? viewType : "";
        // A disabled type's extension in any case, unless the document is
        // only saved.
        if (disabledType.empty() && !IsViewerKeyword(viewer, kSaveToFile))
            disabledType = DisabledViewTypeForSelector(selector);
        if (!disabledType.empty()) {
            ShowDisabled(disabledType);
            return nullptr;
        }
    }

    if (viewType == "application/cso") {
        OpenCso(WorkingDirectory(viewType), viewer, settings);
        return nullptr;
    }
    if (viewType == "terminal/telnet") {
        OpenTelnet(WorkingDirectory(viewType), viewer, settings);
        return nullptr;
    }
    if (viewType == "terminal/tn3270") {
        OpenTn3270(WorkingDirectory(viewType), viewer, settings);
        return nullptr;
    }

    const bool saveViewer = !saveToFile && IsViewerKeyword(viewer, kSaveToFile);
    std::string path;
    int descriptor = -1;
    if (saveToFile) {
        if (!ChooseSaveFile(path, kSaveNameSize))
            return nullptr;
    } else if (saveViewer) {
        std::optional<std::string> target =
            ChooseTarget(*this, CatalogueFormat("Save %1 As", {displayName}));
        if (!target)
            return nullptr;
        path = *target;
    } else {
        const std::string dir = TempDirectory(settings.TmpDir);
        MakeDirectories(dir);
        if (const std::string problem = TempDirectoryProblem(dir); !problem.empty()) {
            ShowSorry(problem);
            return nullptr;
        }
        // The view type's own extension names the file when it has one, so
        // a server's selector cannot choose what a desktop opener runs; for
        // such an opener a type without one gives a name without any, and
        // the content alone tells the desktop what it is.
        const bool noExtension = ExtensionList(viewType).empty();
        const bool generic = IsGenericOpener(ExpandViewerCommand(viewer, *this, nullptr, nullptr));
        std::optional<TempFile> made =
            CreateTempFile(dir, noExtension && generic ? std::string() : TempExtension(viewType),
                           selector, noExtension && !generic);
        if (!made) {
            ShowSorry(kNoTempFile);
            return nullptr;
        }
        path = made->path;
        descriptor = made->descriptor;
    }

    const bool temporary = !saveToFile && !saveViewer;
    // A chosen file is replaced only once the fetch succeeded; the
    // temporary file is written through the descriptor that made it.
    const FetchTarget target = temporary ? FetchTarget(path, descriptor) : FetchTarget(path);
    if (!FetchToFile(plusRequest, TransferTypeOf(viewType), settings, target)) {
        // The empty file made for the fetch must not stay behind.
        if (temporary)
            unlink(path.c_str());
        return nullptr;
    }
    if (!temporary)
        return nullptr;

    if (IsViewerKeyword(viewer, kInternalText)) {
        ShowInOwnWindow(*this, DocumentKind::Text, path);
        return nullptr;
    }
    if (IsViewerKeyword(viewer, kInternalImage)) {
        ShowInOwnWindow(*this, DocumentKind::Image, path);
        return nullptr;
    }

    const ViewerCommandLine command = ExpandViewerCommand(viewer, *this, &path, nullptr);
    if (!command.optionLikeValue.empty()) {
        ShowSorry(OptionLikeValueMessage(command.optionLikeValue));
        unlink(path.c_str());
        return nullptr;
    }
    if (IsGenericOpener(command) && !HandToGenericOpener(*this, viewType, path))
        return nullptr;
    const LaunchResult result =
        LaunchViewer(command, WorkingDirectory(viewType), &path, AsViewed(*this));
    if (!result.started)
        OfferToKeep(*this, path,
                    CatalogueFormat("Could not exec %1\n return code was %2",
                                    {command.display, std::to_string(result.code)}));
    return nullptr;
}

} // namespace corvane
