// Showing a fetched document in the program's own text or image window.
#pragma once

#include "platform/desktop.h"

#include <string>

namespace corvane {

class CGopherItem;

// Opens the window for the file at `path`, fetched for `item`, and removes
// the file's name: the window holds what it shows. The name goes also when
// the window fails or an exception passes through.
void ShowInOwnWindow(const CGopherItem& item, DocumentKind kind, const std::string& path);

} // namespace corvane
