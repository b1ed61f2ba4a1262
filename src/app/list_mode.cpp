#include "app/list_mode.h"

#include "app/console_desktop.h"
#include "app/headless_session.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace corvane {

namespace {

const char* Mark(const ItemFields& item) {
    return item.mark == '?' ? "?" : item.mark == '+' ? "+" : "";
}

// Made from the compact fields, so that listing a menu makes no full items.
void AppendListingLine(std::string& text, const ItemFields& item, bool forTerminal) {
    const auto field = [&](std::string_view bytes) {
        if (forTerminal)
            text += EscapeTerminalControls(bytes, false);
        else
            text.append(bytes);
    };
    field(std::string_view(&item.type, 1));
    text += '\t';
    field(item.displayName);
    text += '\t';
    field(item.selector);
    text += '\t';
    field(item.host);
    // "\tPORT\tMARK\n" in one piece.
    char tail[16];
    char* end = tail;
    *end++ = '\t';
    end = std::to_chars(end, tail + sizeof tail, item.port).ptr;
    *end++ = '\t';
    for (const char* mark = Mark(item); *mark; ++mark)
        *end++ = *mark;
    *end++ = '\n';
    text.append(tail, static_cast<size_t>(end - tail));
}

} // namespace

void AppendListingLine(std::string& text, const CGopherItem& item, bool forTerminal) {
    AppendListingLine(text, ItemFieldsOf(item), forTerminal);
}

bool WriteListing(const CGopherMenu& menu, std::FILE* out) {
    // Written in blocks, so a large menu is never held twice.
    constexpr size_t kBlock = 64 * 1024;
    const bool forTerminal = isatty(fileno(out)) == 1;
    std::string block;
    block.reserve(kBlock + 2048);
    for (size_t i = 0; i < menu.items.Count(); ++i) {
        AppendListingLine(block, menu.items.FieldsAt(i), forTerminal);
        if (block.size() >= kBlock) {
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                return false;
            block.clear();
        }
    }
    return std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0;
}

int RunListMode(int argc, char** argv) {
    constexpr const char* kUsageLine = "corvane --list URL";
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
