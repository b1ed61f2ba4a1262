// Link records: an item as a few "Key=value" lines of a text file.
#pragma once

#include <cstdio>

namespace corvane {

class CGopherMenu;

// Longest line the reader takes; the rest of a longer line is skipped.
inline constexpr size_t kLinkLineMax = 1023;

// Reads the next record from the file's current position and appends its item
// to `menu`. Stops right after the line that completes the record. False, and
// no item, when the file ends (or fails) before all five keys were seen.
bool ReadLinkRecord(std::FILE* file, CGopherMenu* menu);

} // namespace corvane
