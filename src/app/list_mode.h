// corvane --list URL: the menu or search result a URL names, printed one
// item a line.
#pragma once

#include <cstdio>
#include <string>

namespace corvane {

class CGopherItem;
class CGopherMenu;

// `argv` holds the words after "--list"; the process exit status.
int RunListMode(int argc, char** argv);

// "type TAB displayName TAB selector TAB host TAB port TAB mark" for one
// item, ended by a line feed; fields as the bytes the client keeps.
void AppendListingLine(std::string& text, const CGopherItem& item);
// The listing on `out`; false when it could not all be written.
bool WriteListing(const CGopherMenu& menu, std::FILE* out);

inline constexpr const char* kListUsage =
    "  --list URL     print the menu (or search result, words after %09) the URL\n"
    "                 names: type, name, selector, host, port, mark per line\n";

} // namespace corvane
