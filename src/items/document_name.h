// The file name a saved document is offered under.
#pragma once

#include <string>

namespace corvane {

class CGopherItem;

// The last part of the item's selector, else its display name, made a safe
// plain file name (no "/", control characters, leading dots or dashes);
// "document" when nothing is left.
std::string DocumentFileName(const CGopherItem& item);

} // namespace corvane
