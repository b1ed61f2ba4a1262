/*
 * Opens the item one URL names and turns the outcome into an exit status. A view named in the URL
 * is put on the item first, so that OpenItem can be told to take it. A returned menu is printed;
 * without one, a change in the count of started children tells success from failure.
 */
#include "app/open_mode.h"

#include "app/headless_session.h"
#include "app/list_mode.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "viewers/launched_viewers.h"

#include <cstdio>

namespace corvane {

namespace {

// A Gopher+ string "+TYPE [LANGUAGE]" asks for that view.
void AskForView(CGopherItem& item, const GopherUrl& url) {
    // A lone "+" names no view and leaves the item as it was.
    if (!url.hasPlus || url.plus.size() < 2 || url.plus[0] != '+')
        return;
    const std::string view = url.plus.substr(1);
    const size_t blank = view.find(' ');
    CGopherView wanted;
    wanted.viewType = view.substr(0, blank);
    if (blank != std::string::npos)
        wanted.language = view.substr(blank + 1);
    if (wanted.viewType.empty())
        return;
    // The sole entry, so index 0 means this view; the flag set below makes RunOpenMode pass 0 to
    // OpenItem instead of -1.
    item.Attributes().views = {wanted};
    item.flags |= GopherPlus | HasViews;
}

} // namespace

int RunOpenMode(int argc, char** argv) {
    constexpr const char* kUsageLine = "corvane --open URL";
    if (argc != 1 || argv[0][0] == '-')
        return UsageError(argc == 0 ? "--open needs a URL" : "--open takes one URL", kUsageLine);
    HeadlessSession session;
    if (int status = session.Start(argv[0], kUsageLine))
        return status;
    const GopherUrl& url = session.url;
    std::unique_ptr<CGopherItem>& item = session.item;
    AskForView(*item, url);

    const unsigned long startedBefore = StartedChildCount();
    std::unique_ptr<CGopherMenu> menu =
        item->OpenItem(session.settings, item->Has(HasViews) ? 0 : -1);
    if (menu)
        return WriteListing(*menu, stdout) ? 0 : 1;
    const bool started = StartedChildCount() != startedBefore;
    // As the window's timer would once the viewer has ended.
    WaitForLaunchedViewers();
    CleanUpViewers();
    if (!started && url.type == '7' && !url.hasSearch)
        std::fputs("corvane: a search URL needs its words after %09\n", stderr);
    return started ? 0 : 1;
}

} // namespace corvane
