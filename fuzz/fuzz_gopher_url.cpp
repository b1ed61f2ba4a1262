// gopher:// URLs from the command line: the parser, the item made from a
// URL, the URL written for an item, and percent decoding.
#include "fuzz_support.h"

#include "items/gopher_item.h"
#include "items/gopher_url.h"

using namespace corvane;
using namespace corvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GopherUrl url;
    std::string error;
    if (ParseGopherUrl(text, url, error)) {
        Check(!url.host.empty(), "URL without a host");
        Check(url.port != 0, "URL with port 0");
        Check(url.host.find_first_of("/@[") == std::string::npos, "host holds a delimiter");
        Check(url.hasSearch || !url.hasPlus, "Gopher+ string without search words");
        Check((url.selector + url.search + url.plus).find_first_of("\r\n") == std::string::npos,
              "a line break in the request");
        const std::unique_ptr<CGopherItem> item = ItemFromUrl(url, "URL");
        Check(item != nullptr, "no item for a URL");
        Check(item->host == url.host && item->port == url.port, "item lost the address");
        Consume(item->selector);
        // The item's URL reads back to the same item (a raw tab would read
        // as one more "%09" part).
        if ((url.selector + url.search).find('\t') == std::string::npos) {
            const std::string formatted = FormatGopherUrl(*item);
            GopherUrl again;
            std::string againError;
            Check(ParseGopherUrl(formatted, again, againError), "a formatted URL is refused");
            const std::unique_ptr<CGopherItem> back = ItemFromUrl(again, "URL");
            Check(back && back->IsSameItem(*item), "a formatted URL names another item");
        }
    } else {
        Check(!error.empty(), "refused without a reason");
    }

    // Escaping every byte and decoding gives the bytes back.
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        escaped += '%';
        escaped += hex[c >> 4];
        escaped += hex[c & 15];
    }
    Check(PercentDecode(escaped) == text, "percent round trip");
    const std::string decoded = PercentDecode(text);
    Check(decoded.size() <= text.size(), "decoding grew the text");
    Consume(decoded);
    return 0;
}
