// `corvane [URL]`: the browser window.
#pragma once

#include <string>

namespace corvane {

// The socket on which later starts of the program hand over their URLs:
// listened on (`listenFd`, owned by the window from now on) or none (-1).
struct WindowInstance {
    int listenFd = -1;
    std::string socketPath;
};

// Runs the window until it closes; the exit status. A gopher:// URL among
// the arguments is opened at start-up in place of Go Home, with history.
// With a `fatalProblem` (no settings directory) the window says it in a
// box and the program stops. SIGTERM and SIGHUP end it as Exit does.
int RunWindowMode(int& argc, char** argv, const std::string& fatalProblem = "",
                  const WindowInstance& instance = {});

} // namespace corvane
