// Apart from the window's code, which the headless modes never load.
#include "app/window_invocation.h"

#include <cstring>

namespace corvane {

bool IsWindowInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            return false;
    }
    return true;
}

} // namespace corvane
