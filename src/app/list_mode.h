// corvane --list URL: the menu or search result a URL names, printed one
// item a line.
#pragma once

#include <cstdio>

namespace corvane {

class CGopherMenu;

// `argv` holds the words after "--list"; the process exit status.
int RunListMode(int argc, char** argv);

// The listing on `out`, one item a line ("type TAB displayName TAB selector
// TAB host TAB port TAB mark"): the fields as the bytes the client keeps to
// a pipe or file, their control characters escaped to a terminal; false
// when it could not all be written.
bool WriteListing(const CGopherMenu& menu, std::FILE* out);

inline constexpr const char* kListUsage =
    "  --list URL     print the menu (or search result, words after %09) the URL\n"
    "                 names: type, name, selector, host, port, mark per line;\n"
    "                 to a terminal, control characters are shown as \\xHH\n";

} // namespace corvane
