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
// item, ended by a line feed; fields as the bytes the client keeps, or with
// their control characters escaped when `forTerminal` is set.
void AppendListingLine(std::string& text, const CGopherItem& item, bool forTerminal = false);
// The listing on `out`, escaped when `out` is a terminal and raw to a pipe
// or file; false when it could not all be written.
bool WriteListing(const CGopherMenu& menu, std::FILE* out);

inline constexpr const char* kListUsage =
    "  --list URL     print the menu (or search result, words after %09) the URL\n"
    "                 names: type, name, selector, host, port, mark per line;\n"
    "                 to a terminal, control characters are shown as \\xHH\n";

} // namespace corvane
