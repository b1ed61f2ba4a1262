/*
 * Turns the words after --fetch into one transfer to a file. The words are checked before the
 * session starts, so a bad option ends the run with nothing fetched. The started session supplies
 * the item and the settings; the transfer type comes from --transfer, else from a view type given
 * by --view, the selector or the item's type, in that order.
 */
#include "app/fetch_mode.h"

#include "headless/headless_session.h"
#include "items/gopher_item.h"
#include "net/document_transfer.h"
#include "viewers/viewer_table.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace corvane {

namespace {

constexpr const char* kUsageLine =
    "corvane --fetch URL --output FILE [--transfer ascii|asciiunix|binary] [--view TYPE]";

int UsageError(const std::string& message) {
    // The qualified name is needed: inside this namespace the plain name finds only the
    // one-argument form, which hides the outer one.
    return corvane::UsageError(message, kUsageLine);
}

} // namespace

int RunFetchMode(int argc, char** argv) {
    std::string urlText, output, view;
    int transferType = 0; // 0: the view type's
    bool haveUrl = false;
    for (int i = 0; i < argc; ++i) {
        const char* word = argv[i];
        // Takes the next word and steps over it, so the loop does not see it again; null when no
        // word is left.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (std::strcmp(word, "--output") == 0) {
            const char* v = value();
            if (!v)
                return UsageError("--output needs a file name");
            output = v;
        } else if (std::strcmp(word, "--transfer") == 0) {
            const char* v = value();
            transferType = v ? TransferTypeFromText(v) : 0;
            if (transferType == 0)
                return UsageError("--transfer takes ascii, asciiunix or binary");
        } else if (std::strcmp(word, "--view") == 0) {
            const char* v = value();
            if (!v || !*v)
                return UsageError("--view needs a view type");
            view = v;
        } else if (!haveUrl && word[0] != '-') {
            urlText = word;
            haveUrl = true;
        } else {
            return UsageError(std::string("unexpected argument: ") + word);
        }
    }
    if (!haveUrl)
        return UsageError("--fetch needs a URL");
    if (output.empty())
        return UsageError("--fetch needs --output FILE");

    HeadlessSession session;
    if (int status = session.Start(urlText, kUsageLine))
        return status;
    CGopherSetup& settings = session.settings;
    std::unique_ptr<CGopherItem>& item = session.item;
    if (transferType == 0) {
        // Only the type counts here: "text/plain En_US" gives "text/plain", while the request
        // below keeps the language too.
        std::string viewType = view.substr(0, view.find(' '));
        if (viewType.empty())
            viewType = ViewTypeFromSelector(item->selector);
        if (viewType.empty())
            viewType = DefaultViewType(item->type);
        transferType = TransferTypeOf(viewType);
    }
    const std::string plusRequest = view.empty() ? std::string() : "\t+" + view;
    return item->FetchToFile(plusRequest, transferType, settings, output) ? 0 : 1;
}

} // namespace corvane
