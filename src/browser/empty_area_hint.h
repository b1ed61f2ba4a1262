// What the menu area says when it has no line to show (the home server
// could not be reached, and nothing else was opened).
#pragma once

#include <string>
#include <vector>

namespace corvane {

// The lines of the hint; none while lines are shown or a menu is still coming.
std::vector<std::string> EmptyAreaHint(bool linesShown, bool operationsRunning);

} // namespace corvane
