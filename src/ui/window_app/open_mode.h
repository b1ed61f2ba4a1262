// corvane --open URL: opens what a URL names as the window would, without
// the window: menus are printed, documents go to their configured viewer.
#pragma once

namespace corvane {

// `argv` holds the words after "--open"; the process exit status.
int RunOpenMode(int argc, char** argv);

inline constexpr const char* kOpenUsage =
    "  --open URL     open the item the URL names with the viewers of CORVANE.INI:\n"
    "                 a menu is printed as with --list, a document shown in the\n"
    "                 built-in text or image window or handed to its viewer;\n"
    "                 returns when the window is closed or the viewer has ended\n";

} // namespace corvane
