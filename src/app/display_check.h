// Whether the window can be shown at all, asked before Qt is loaded: Qt
// aborts with its plug-in text when it finds no display.
#pragma once

#include <string>

namespace corvane {

// Empty when a display answers (or another Qt platform was chosen); else
// what is wrong, e.g. "no display".
std::string DisplayProblem(int argc, char** argv);

} // namespace corvane
