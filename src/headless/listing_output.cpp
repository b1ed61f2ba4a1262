#include "headless/listing_output.h"

#include "headless/console_desktop.h"
#include "items/gopher_menu.h"
#include "items/small_bytes.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace corvane {

namespace {

// The listing, written in blocks so that a large menu is never held twice.
// Each line is copied straight into the block: "type TAB name TAB selector
// TAB host TAB port TAB mark LF".
class ListingWriter {
public:
    explicit ListingWriter(std::FILE* out) : out_(out), block_(new char[kBlock]) {}

    // `type` is one byte, or its escaped form.
    bool Put(std::string_view type, const ItemFields& item) {
        // Four tabs, five port digits, a tab, the mark, the line feed.
        const size_t longest =
            type.size() + 12 + item.displayName.size() + item.selector.size() + item.host.size();
        if (longest > capacity_ - used_ && !Flush())
            return false;
        if (longest > capacity_) {
            capacity_ = longest;
            block_.reset(new char[capacity_]);
        }
        char* to = block_.get() + used_;
        CopyBytes(to, type.data(), type.size());
        to += type.size();
        to = PutField(to, item.displayName);
        to = PutField(to, item.selector);
        to = PutField(to, item.host);
        *to++ = '\t';
        to = std::to_chars(to, to + 5, item.port).ptr;
        *to++ = '\t';
        if (item.mark == '?' || item.mark == '+')
            *to++ = item.mark;
        *to++ = '\n';
        used_ = static_cast<size_t>(to - block_.get());
        return true;
    }

    bool Flush() {
        const size_t used = used_;
        used_ = 0;
        return std::fwrite(block_.get(), 1, used, out_) == used;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;

    static char* PutField(char* to, std::string_view bytes) {
        *to++ = '\t';
        CopyBytes(to, bytes.data(), bytes.size());
        return to + bytes.size();
    }

    std::FILE* out_;
    size_t used_ = 0;
    size_t capacity_ = kBlock;
    std::unique_ptr<char[]> block_;
};

// How far ahead of the entry written the strings of another are asked for.
constexpr size_t kFetchAhead = 8;

// Every field as it came, or (`forTerminal`) with its control characters
// escaped.
bool WriteLines(const CGopherMenu& menu, std::FILE* out, bool forTerminal) {
    ListingWriter writer(out);
    const size_t count = menu.items.Count();
    for (size_t i = 0; i < count; ++i) {
        // The strings of a large menu are far beyond the caches: ask for
        // those of a later entry while this one is written.
        if (i + kFetchAhead < count)
            __builtin_prefetch(menu.items.FieldsAt(i + kFetchAhead).displayName.data());
        const ItemFields item = menu.items.FieldsAt(i);
        bool put = false;
        if (!forTerminal) {
            put = writer.Put(std::string_view(&item.type, 1), item);
        } else {
            const std::string type = EscapeTerminalControls(std::string_view(&item.type, 1), false);
            const std::string name = EscapeTerminalControls(item.displayName, false);
            const std::string selector = EscapeTerminalControls(item.selector, false);
            const std::string host = EscapeTerminalControls(item.host, false);
            ItemFields escaped = item;
            escaped.displayName = name;
            escaped.selector = selector;
            escaped.host = host;
            put = writer.Put(type, escaped);
        }
        if (!put)
            return false;
    }
    return writer.Flush();
}

} // namespace

bool WriteListing(const CGopherMenu& menu, std::FILE* out) {
    const bool written = WriteLines(menu, out, isatty(fileno(out)) == 1);
    return written && std::fflush(out) == 0;
}

} // namespace corvane
