#include "app/list_mode.h"

#include "app/console_desktop.h"
#include "app/headless_session.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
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

namespace {

// The raw listing, written in blocks so that a large menu is never held
// twice. Each line is copied straight into the block: no per-field checks.
class RawListingWriter {
public:
    explicit RawListingWriter(std::FILE* out) : out_(out) {}

    bool Put(const ItemFields& item) {
        // Type, four tabs, five port digits, a tab, the mark, the line feed.
        const size_t longest =
            13 + item.displayName.size() + item.selector.size() + item.host.size();
        if (longest > kBlock - used_ && !Flush())
            return false;
        if (longest > kBlock) {
            std::string line;
            AppendListingLine(line, item, false);
            return std::fwrite(line.data(), 1, line.size(), out_) == line.size();
        }
        char* to = block_ + used_;
        *to++ = item.type;
        to = PutField(to, item.displayName);
        to = PutField(to, item.selector);
        to = PutField(to, item.host);
        *to++ = '\t';
        to = std::to_chars(to, to + 5, item.port).ptr;
        *to++ = '\t';
        if (item.mark == '?' || item.mark == '+')
            *to++ = item.mark;
        *to++ = '\n';
        used_ = static_cast<size_t>(to - block_);
        return true;
    }

    bool Flush() {
        const size_t used = used_;
        used_ = 0;
        return std::fwrite(block_, 1, used, out_) == used;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;

    static char* PutField(char* to, std::string_view bytes) {
        *to++ = '\t';
        if (bytes.empty()) // its pointer may be null, which memcpy must not get
            return to;
        std::memcpy(to, bytes.data(), bytes.size());
        return to + bytes.size();
    }

    std::FILE* out_;
    size_t used_ = 0;
    char block_[kBlock];
};

bool WriteEscapedListing(const CGopherMenu& menu, std::FILE* out) {
    constexpr size_t kBlock = 64 * 1024;
    std::string block;
    block.reserve(kBlock + 2048);
    for (size_t i = 0; i < menu.items.Count(); ++i) {
        AppendListingLine(block, menu.items.FieldsAt(i), true);
        if (block.size() >= kBlock) {
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                return false;
            block.clear();
        }
    }
    return std::fwrite(block.data(), 1, block.size(), out) == block.size();
}

bool WriteRawListing(const CGopherMenu& menu, std::FILE* out) {
    auto writer = std::make_unique<RawListingWriter>(out);
    for (size_t i = 0; i < menu.items.Count(); ++i) {
        if (!writer->Put(menu.items.FieldsAt(i)))
            return false;
    }
    return writer->Flush();
}

} // namespace

bool WriteListing(const CGopherMenu& menu, std::FILE* out) {
    const bool written =
        isatty(fileno(out)) == 1 ? WriteEscapedListing(menu, out) : WriteRawListing(menu, out);
    return written && std::fflush(out) == 0;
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
