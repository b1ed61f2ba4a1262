// `corvane [URL]`: the browser window.
#pragma once

namespace corvane {

// True when the command line asks for the window: no "--" option at all
// (Qt's own single-dash options, such as -platform, may be present).
bool IsWindowInvocation(int argc, char** argv);

// Runs the window until it closes; the exit status. A gopher:// URL among
// the arguments is opened at start-up in place of Go Home, with history.
int RunWindowMode(int& argc, char** argv);

} // namespace corvane
