// What a menu line is, in words: the kind a screen reader announces after
// the line's name ("directory", "web link https://...", "information").
#pragma once

#include "browser/menu_lines.h"

#include <string>

namespace corvane {

// Info and error lines are read as static text, the others as list items.
bool IsStaticTextLine(const MenuLine& line);

// The line's kind, with ", Gopher+ views available" or ", form" after it
// for Gopher+ items; in the user's language.
std::string LineKindDescription(const MenuLine& line);

} // namespace corvane
