#include "browser/typed_address.h"

#include <cctype>

namespace corvane {

namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

std::string TypedAddressUrl(std::string_view typed) {
    while (!typed.empty() && IsBlank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back()))
        typed.remove_suffix(1);
    if (typed.empty())
        return {};
    if (typed.find("://") != std::string_view::npos || StartsWithNoCase(typed, "mailto:") ||
        StartsWithNoCase(typed, "news:"))
        return std::string(typed);
    return "gopher://" + std::string(typed);
}

} // namespace corvane
