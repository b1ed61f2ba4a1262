// corvane --list URL: the menu or search result a URL names, printed one
// item a line.
#pragma once

namespace corvane {

// `argv` holds the words after "--list"; the process exit status.
int RunListMode(int argc, char** argv);

inline constexpr const char* kListUsage =
    "  --list URL     print the menu (or search result, words after %09) the URL\n"
    "                 names: type, name, selector, host, port, mark per line;\n"
    "                 to a terminal, control characters are shown as \\xHH\n";

} // namespace corvane
