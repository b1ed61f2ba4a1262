// A menu printed one item a line, as --list and --open print it.
#pragma once

#include <cstdio>

namespace corvane {

class CGopherMenu;

// The listing on `out`, one item a line ("type TAB displayName TAB selector
// TAB host TAB port TAB mark"): the fields as the bytes the client keeps to
// a pipe or file, their control characters escaped to a terminal; false
// when it could not all be written.
bool WriteListing(const CGopherMenu& menu, std::FILE* out);

} // namespace corvane
