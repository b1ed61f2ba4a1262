// A new menu for a fetched item, or nothing (after a box) when memory ran out.
#pragma once

#include "items/gopher_menu.h"

#include <memory>

namespace corvane {

std::unique_ptr<CGopherMenu> NewMenuFor(const CGopherItem& item);

} // namespace corvane
