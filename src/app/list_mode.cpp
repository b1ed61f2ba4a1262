/*
 * Prints the menu that one URL leads to. After Start the session holds the parsed URL and the
 * item; type 7 goes through the item's search, any other type through a plain menu fetch, and both
 * end in the same listing on standard output.
 */
#include "app/list_mode.h"

#include "headless/headless_session.h"
#include "headless/listing_output.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <cstdio>
#include <memory>

namespace corvane {

int RunListMode(int argc, char** argv) {
    constexpr const char* kUsageLine = "corvane --list URL";
    // The count is tested first, so argv[0] is read only when there is exactly one word.
    if (argc != 1 || argv[0][0] == '-')
        return UsageError(argc == 0 ? "--list needs a URL" : "--list takes one URL", kUsageLine);
    HeadlessSession session;
    if (int status = session.Start(argv[0], kUsageLine))
        return status;
    const GopherUrl& url = session.url;
    CGopherSetup& settings = session.settings;
    std::unique_ptr<CGopherItem>& item = session.item;
    std::unique_ptr<CGopherMenu> menu;
    if (url.type == '7') {
        const bool withWords = url.hasSearch && !url.search.empty();
        // Without words the search dialog is cancelled here.
        menu = item->SearchIndex(settings, "", "");
        if (!menu && !withWords)
            std::fputs("corvane: a search URL needs its words after %09\n", stderr);
    } else {
        menu = item->FetchMenu(settings, "", "", false);
    }
    if (!menu)
        return 1;
    return WriteListing(*menu, stdout) ? 0 : 1;
}

} // namespace corvane
