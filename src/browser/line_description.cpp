#include "browser/line_description.h"

#include "platform/catalogue.h"

namespace corvane {

namespace {

const char* KindOfItemType(char type) {
    switch (type) {
    case '0':
    case 'M':
        return "text document";
    case '1':
        return "directory";
    case '2':
        return "phone book";
    case '4':
    case '5':
    case '6':
    case '9':
        return "binary file";
    case 'd':
        return "document";
    case '7':
        return "search";
    case '8':
        return "telnet session";
    case 'T':
        return "tn3270 session";
    case ':':
    case 'I':
    case 'g':
        return "image";
    case ';':
        return "movie";
    case '<':
    case 's':
        return "sound";
    case 'h':
        return "web page";
    default:
        return "item of unknown kind";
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
    if (f.mark == '?')
        kind += ", " + CatalogueText("form");
    else if (f.mark == '+')
        kind += ", " + CatalogueText("Gopher+ views available");
    return kind;
}

} // namespace corvane
