#include "items/document_name.h"
#include "items/gopher_item.h"
#include "platform/desktop.h"
#include "platform/paths.h"

namespace corvane {

bool CGopherItem::ChooseSaveFile(std::string& path, size_t bufferSize) {
    path.clear();
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return false;
    FileDialogRequest request;
    request.save = true;
    request.filters = {{"Gopher Files (*.gop)", "*.gop"}, {"Text Files (*.txt)", "*.txt"}};
    request.defaultExtension = "gop";
    request.initialDirectory = DownloadDirectory();
    request.suggestedName = DocumentFileName(*this);
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> chosen = desktop->ChooseFile(request);
    if (!chosen || chosen->empty())
        return false;
    // A shortened path would name another file than the one the user chose
    // (and confirmed overwriting), so a path that does not fit is refused.
    if (bufferSize == 0 || chosen->size() > bufferSize - 1) {
        ShowSorry("The path of the chosen file is too long");
        return false;
    }
    path = *chosen;
    return true;
}

} // namespace corvane
