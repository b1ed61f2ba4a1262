// Web links from a server's menus: the mailto: fields a mail program would
// act on, checked against a plain model of the URL's fields.
#include "fuzz_support.h"

#include "browser/menu_lines.h"
#include "browser/web_opener.h"

#include <cctype>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// Empty pieces are kept, so the result has one more entry than there are ampersands: "a&&b" gives
// "a", "" and "b", and empty input gives a single empty field. The caller drops the empty ones.
std::vector<std::string> SplitFields(std::string_view fields) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = fields.find('&', start);
        out.emplace_back(fields.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

// The field's name as a mail program reads it: escapes decoded, any case,
// blanks around it ignored.
bool NamesAnAttachment(const std::string& field) {
    // Without a '=' the find gives npos and the whole field counts as the name.
    const std::string name = field.substr(0, field.find('='));
    std::string decoded;
    for (size_t i = 0; i < name.size(); ++i) {
        // An escape needs two hex digits inside the name; a cut-off one such as "%4" stays as
        // literal text. "%61ttach" decodes to "attach".
        if (name[i] == '%' && i + 2 < name.size() && std::isxdigit(uint8_t(name[i + 1])) &&
            std::isxdigit(uint8_t(name[i + 2]))) {
            decoded += char(std::stoi(name.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += name[i];
        }
    }
    const size_t first = decoded.find_first_not_of(" \t");
    // A blank or empty name must leave here, since substr below would throw on npos.
    if (first == std::string::npos)
        return false;
    std::string lower;
    for (char c : decoded.substr(first, decoded.find_last_not_of(" \t") - first + 1))
        lower += char(std::tolower(uint8_t(c)));
    return lower == "attach" || lower == "attachment";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string sent = WithoutAttachments(url);
    // Removing one attachment must not bring another into being, so filtering the result again has
    // to change nothing.
    Check(WithoutAttachments(sent) == sent, "a second pass changed the link");
    const size_t query = url.find('?');
    if (UrlScheme(url) != "mailto" || query == std::string::npos) {
        Check(sent == url, "a link that is no mailto: with fields changed");
        return 0;
    }
    Check(sent.compare(0, query, url, 0, query) == 0, "the address changed");
    std::string expected = url.substr(0, query);
    // The first field kept takes the '?', later ones '&': "mailto:a?attach=x&cc=b" becomes
    // "mailto:a?cc=b". With no field kept, the '?' goes too.
    char separator = '?';
    for (const std::string& field : SplitFields(std::string_view(url).substr(query + 1))) {
        if (field.empty() || NamesAnAttachment(field))
            continue;
        expected += separator + field;
        separator = '&';
    }
    Check(sent == expected, "the fields kept are not the fields without attachments");
    Consume(sent);
    return 0;
}
