/*
 * Describes a fetched file to the desktop for display, or shows a message when there is no
 * desktop; on both ways out the file's name is unlinked.
 */
#include "viewers/own_window.h"

#include "items/document_name.h"
#include "items/gopher_item.h"
#include "items/gopher_url.h"

#include <unistd.h>

namespace corvane {

namespace {

struct RemovedAtEnd {
    const std::string& path;
    ~RemovedAtEnd() { unlink(path.c_str()); }
};

} // namespace

void ShowInOwnWindow(const CGopherItem& item, DocumentKind kind, const std::string& path) {
    // Declared ahead of the code that can throw, so the unlink runs on every exit, after
    // ShowDocument returns.
    const RemovedAtEnd removed{path};
    DocumentToShow document;
    document.kind = kind;
    document.path = path;
    document.title = item.displayName;
    document.saveName = DocumentFileName(item);
    document.url = FormatGopherUrl(item);
    if (Desktop* desktop = GetDesktop())
        desktop->ShowDocument(document);
    else
        ShowSorry("There is no window to show the document in");
}

} // namespace corvane
