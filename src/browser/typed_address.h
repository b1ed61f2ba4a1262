// An address as the user typed it, made into a URL to open.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The trimmed text; a bare host (and path) without a scheme becomes a
// gopher:// URL, mailto: and news: addresses stay as they are. Empty when
// nothing was typed.
std::string TypedAddressUrl(std::string_view typed);

} // namespace corvane
