// Opening an item: internal menu viewers, terminal programs, or a document
// fetched into a temporary file (or a chosen one) and handed to its viewer.
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/document_transfer_output.h"
#include "platform/desktop.h"
#include "viewers/launch_viewer.h"
#include "viewers/temp_files.h"
#include "viewers/viewer_command.h"
#include "viewers/viewer_table.h"

#include <unistd.h>

namespace corvane {

namespace {

constexpr size_t kSaveNameSize = 255;

const char* const kNoBestView =
    "No suitable viewer defined for this document\nDefine viewer using viewer setup\n\n"
    "You can also define new view types\nRefer to documentation";
const char* const kNoTempFile = "Cannot open tmp file, check tmp directory setting";

} // namespace

std::unique_ptr<CGopherMenu> CGopherItem::OpenItem(CGopherSetup& settings, int viewIndex) {
    if (Has(HasAsk) && !PrepareAsk(settings))
        return nullptr;

    std::string viewType;
    std::string plusRequest;
    if (!Has(HasViews)) {
        viewType = ViewTypeFromSelector(selector);
        if (viewType.empty())
            viewType = DefaultViewType(type);
    } else {
        const std::vector<CGopherView>& views = AttributesOrEmpty().views;
        int chosen = viewIndex;
        if (viewIndex == -1) {
            chosen = ChooseBestView();
            if (chosen < 0 || static_cast<size_t>(chosen) >= views.size()) {
                ShowSorry(kNoBestView);
                return nullptr;
            }
        } else if (static_cast<unsigned>(viewIndex) >= views.size()) {
            ShowInternalError("No Such View");
            return nullptr;
        }
        const CGopherView& view = views[static_cast<size_t>(chosen)];
        viewType = view.viewType;
        plusRequest = "\t+" + view.viewType;
        if (!view.language.empty())
            plusRequest += " " + view.language;
    }

    const std::string viewer = ViewerCommand(viewType);
    if (IsInternalDirectory(viewer))
        return FetchMenu(settings, viewType, plusRequest, false);
    if (IsInternalIndex(viewer))
        return SearchIndex(settings, viewType, plusRequest);

    const bool saveToFile = CanSaveToFile() && settings.CopyMode != 0;
    if (!saveToFile) {
        if (viewer.empty()) {
            ShowSorry("No Viewer for view type:\n" + viewType);
            return nullptr;
        }
        if (IsDisabled(viewType)) {
            ShowSorry("The Viewer: " + viewer + "\nFor view type:" + viewType + "\nis disabled");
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

    std::string path;
    int descriptor = -1;
    if (saveToFile) {
        if (!ChooseSaveFile(path, kSaveNameSize))
            return nullptr;
    } else {
        std::optional<TempFile> made =
            CreateTempFile(settings.TmpDir, TempExtension(viewType), selector);
        if (!made) {
            ShowSorry(kNoTempFile);
            return nullptr;
        }
        path = made->path;
        descriptor = made->descriptor;
    }

    // A chosen file is replaced only once the fetch succeeded; the
    // temporary file is written through the descriptor that made it.
    const FetchTarget target = saveToFile ? FetchTarget(path) : FetchTarget(path, descriptor);
    if (!FetchToFile(plusRequest, TransferTypeOf(viewType), settings, target)) {
        // The empty file made for the fetch must not stay behind.
        if (!saveToFile)
            unlink(path.c_str());
        return nullptr;
    }
    if (saveToFile)
        return nullptr;

    const ViewerCommandLine command = ExpandViewerCommand(viewer, *this, &path, nullptr);
    const LaunchResult result = LaunchViewer(command, WorkingDirectory(viewType), &path);
    if (!result.started) {
        ShowSorry("Could not exec " + command.display + "\n return code was " +
                  std::to_string(result.code));
        unlink(path.c_str());
    }
    return nullptr;
}

} // namespace corvane
