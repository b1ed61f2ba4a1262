/*
 * Lets the user keep a fetched document under a chosen name. OfferToSave shows the box, gets a
 * path from ChooseSaveTarget and passes it to MoveFetchedFile. A box or dialog that is cancelled
 * leaves the fetched file in place, so its removal stays with the caller.
 */
#include "viewers/keep_document.h"

#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/file_replace.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace corvane {

std::optional<std::string> ChooseSaveTarget(const std::string& title,
                                            const std::string& suggestedName) {
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return std::nullopt;
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filters = {{CatalogueKey("All files (*)"), "*"}};
    request.initialDirectory = DownloadDirectory();
    request.suggestedName = suggestedName;
    request.overwritePrompt = true;
    std::optional<std::string> chosen = desktop->ChooseFile(request);
    // An empty path counts as cancelled, so callers get a non-empty path or nothing.
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen;
}

bool MoveFetchedFile(const std::string& path, const std::string& target) {
    if (std::rename(path.c_str(), target.c_str()) == 0)
        return true;
    bool moved = false;
    // rename cannot cross file systems. Only that error leads to a copy, which holds the whole
    // document in memory; other errors go straight to the report.
    if (errno == EXDEV) {
        std::string bytes;
        moved = ReadWholeFile(path, bytes) == FileRead::Read && ReplaceFile(target, bytes, 0644);
    }
    unlink(path.c_str());
    if (!moved)
        ShowSorry(CatalogueFormat("Cannot write the file\n%1", {target}));
    return moved;
}

bool OfferToSave(const std::string& text, const std::string& path, const ViewedDocument& document) {
    if (ShowBox(text, kSorryCaption, BoxIcon::Warning, BoxButtons::SaveAsClose) !=
        BoxAnswer::SaveAs)
        return false;
    const std::optional<std::string> target =
        ChooseSaveTarget(CatalogueFormat("Save %1 As", {document.title}), document.saveName);
    return target && MoveFetchedFile(path, *target);
}

} // namespace corvane
