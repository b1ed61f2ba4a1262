#include "items/document_name.h"

#include "items/gopher_item.h"
#include "items/utf8_text.h"

namespace corvane {

namespace {

constexpr size_t kNameLimit = 200;

std::string Cleaned(const std::string& text) {
    std::string name;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        name += (u < 0x20 || u == 0x7f || c == '/' || c == '\\') ? '_' : c;
    }
    const size_t start = name.find_first_not_of(" .-_");
    if (start == std::string::npos)
        return "";
    name.erase(0, start);
    // Cut on a character, so that a UTF-8 name stays UTF-8; the cut may
    // bare a blank or a dot, which go too.
    name.resize(CutOnCharacter(name, kNameLimit));
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name;
}

} // namespace

std::string DocumentFileName(const CGopherItem& item) {
    std::string selector = item.selector;
    // Without this, "/docs/guide/" would have an empty last part; now it gives "guide".
    while (!selector.empty() && (selector.back() == '/' || selector.back() == ' '))
        selector.pop_back();
    const size_t slash = selector.find_last_of('/');
    std::string name = Cleaned(slash == std::string::npos ? selector : selector.substr(slash + 1));
    if (name.empty())
        name = Cleaned(item.displayName);
    return name.empty() ? std::string("document") : name;
}

} // namespace corvane
