// The text of a line read from a server or a file.
#pragma once

#include <string_view>

namespace corvane {

// `line` without its end: cut at its first CR, else at its first LF.
inline std::string_view LineText(std::string_view line) {
    size_t cut = line.find('\r');
    if (cut == std::string_view::npos)
        cut = line.find('\n');
    return line.substr(0, cut);
}

} // namespace corvane
