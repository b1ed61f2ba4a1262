/*
 * Turns a menu line into the words that describe its kind. LineKindDescription settles info and
 * error lines first, then tries the web link reading, and falls back on the item type table. After
 * that it adds what the Gopher+ mark offers.
 */
#include "browser/line_description.h"

#include "platform/catalogue.h"

namespace corvane {

namespace {

// Returns a catalogue key, which the caller still has to pass through CatalogueText. Case matters:
// 'I' is an image, while LineOf marks 'i' as Info, so its words are settled before this is
// reached.
const char* KindOfItemType(char type) {
    switch (type) {
    case '0':
    case 'M':
        return CatalogueKey("text document");
    case '1':
        return CatalogueKey("directory");
    case '2':
        return CatalogueKey("phone book");
    case '4':
    case '5':
    case '6':
    case '9':
        return CatalogueKey("binary file");
    case 'd':
        return CatalogueKey("document");
    case '7':
        return CatalogueKey("search");
    case '8':
        return CatalogueKey("telnet session");
    case 'T':
        return CatalogueKey("tn3270 session");
    case ':':
    case 'I':
    case 'g':
        return CatalogueKey("image");
    case ';':
        return CatalogueKey("movie");
    case '<':
    case 's':
        return CatalogueKey("sound");
    case 'h':
        return CatalogueKey("web page");
    default:
        return CatalogueKey("item of unknown kind");
    }
}

} // namespace

bool IsStaticTextLine(const MenuLine& line) {
    return line.kind != LineKind::Item;
}

std::string LineKindDescription(const MenuLine& line) {
    if (line.kind == LineKind::Info)
        return CatalogueText("information");
    if (line.kind == LineKind::Error)
        return CatalogueText("error");
    const ItemFields& f = line.fields;
    std::string kind;
    if (std::optional<std::string_view> url = WebLinkTarget(f.type, f.selector))
        kind = CatalogueText("web link") + " " + std::string(*url);
    else
        kind = CatalogueText(KindOfItemType(f.type));
    // Type '1' with mark '+' gives "directory, Gopher+ views available"; a mark other than '?' and
    // '+' adds nothing.
    if (f.mark == '?')
        kind += ", " + CatalogueText("form");
    else if (f.mark == '+')
        kind += ", " + CatalogueText("Gopher+ views available");
    return kind;
}

} // namespace corvane
