// corvane --list URL: the menu or search result a URL names, printed one
// item a line.
#pragma once

#include <string>

namespace corvane {

class CGopherMenu;

// `argv` holds the words after "--list"; the process exit status.
int RunListMode(int argc, char** argv);

// "type TAB displayName TAB selector TAB host TAB port TAB mark" per item,
// each ended by a line feed; fields as the bytes the client keeps.
std::string ListingText(const CGopherMenu& menu);

inline constexpr const char* kListUsage =
    "  --list URL     print the menu (or search result, words after %09) the URL\n"
    "                 names: type, name, selector, host, port, mark per line\n";

} // namespace corvane
