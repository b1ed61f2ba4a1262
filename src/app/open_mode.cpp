#include "app/open_mode.h"

#include "app/console_desktop.h"
#include "app/gopher_url.h"
#include "app/list_mode.h"
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "viewers/launched_viewers.h"

#include <cstdio>

namespace corvane {

namespace {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "corvane: %s\nUsage: corvane --open URL\n", message.c_str());
    return 2;
}

// A Gopher+ string "+TYPE [LANGUAGE]" asks for that view.
void AskForView(CGopherItem& item, const GopherUrl& url) {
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
    item.Attributes().views = {wanted};
    item.flags |= GopherPlus | HasViews;
}

} // namespace

int RunOpenMode(int argc, char** argv) {
    if (argc != 1 || argv[0][0] == '-')
        return UsageError(argc == 0 ? "--open needs a URL" : "--open takes one URL");
    const std::string urlText = argv[0];
    GopherUrl url;
    std::string error;
    if (!ParseGopherUrl(urlText, url, error))
        return UsageError(error + ": " + urlText);

    ConsoleDesktop desktop;
    CGopherSetup settings;
    std::unique_ptr<CGopherItem> item = ItemFromUrl(url, urlText);
    if (!item)
        return 1;
    AskForView(*item, url);

    const unsigned long startedBefore = StartedChildCount();
    std::unique_ptr<CGopherMenu> menu = item->OpenItem(settings, item->Has(HasViews) ? 0 : -1);
    if (menu) {
        const std::string text = ListingText(*menu);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return 1;
        return 0;
    }
    const bool started = StartedChildCount() != startedBefore;
    // As the window's timer would once the viewer has ended.
    WaitForLaunchedViewers();
    CleanUpViewers();
    if (!started && url.type == '7' && !url.hasSearch)
        std::fputs("corvane: a search URL needs its words after %09\n", stderr);
    return started ? 0 : 1;
}

} // namespace corvane
