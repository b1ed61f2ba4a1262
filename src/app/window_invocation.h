// Whether a command line asks for the window.
#pragma once

namespace corvane {

// True when the command line asks for the window: no "--" option at all
// (Qt's own single-dash options, such as -platform, may be present).
bool IsWindowInvocation(int argc, char** argv);

} // namespace corvane
