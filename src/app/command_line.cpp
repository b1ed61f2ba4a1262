#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace corvane {

namespace {

const char* const kUsage = R"(Usage: corvane [OPTION]... [URL]
A Gopher and Gopher+ client.

  --help         show this help and exit
  --version      show the version and exit

Environment:
  CORVANE_HOME   the settings directory (default: $XDG_CONFIG_HOME/corvane)
)";

} // namespace

int RunCorvane(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("corvane %s\n", CORVANE_VERSION);
            return 0;
        }
    }
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace corvane
