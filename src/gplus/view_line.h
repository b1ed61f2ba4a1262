// One line of a Gopher+ VIEWS block, split into a view.
#pragma once

#include "items/gopher_item.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// The texts of a VIEWS line, in the line.
struct ViewLineParts {
    std::string_view viewType;
    std::string_view language;
    std::string_view sizeText;
};

// Splits a VIEWS line (leading blank and line end already removed): view
// type, language up to ":", size text. A colon right after the view type
// (" text/plain: <12K>") means no language.
ViewLineParts SplitViewParts(std::string_view line);
// The same as a view, its language name looked up.
CGopherView SplitViewLine(std::string_view line);

// Bytes announced by a size text such as "<1.5K>"; 0 without "<". Values
// beyond the 32-bit range saturate.
int32_t SizeBytesOf(std::string_view sizeText);

// The [Languages] name of a language code (at most 49 characters), or the
// code itself when none is set.
std::string LanguageNameOf(const std::string& language);

} // namespace corvane
