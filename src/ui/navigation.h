// Pieces of the window's navigation model shared by its parts and tests.
#pragma once

#include "config/gopher_setup.h"
#include "items/gopher_item.h"

#include <memory>

namespace corvane {

// The images of the line that leads back to the previous menu.
inline constexpr char kImagePrevious[] = "previous";
inline constexpr char kImagePreviousPressed[] = "previousd";

inline constexpr const char* kGettingItemTitle = "Getting requested item";

// The home directory item as the settings name it.
std::unique_ptr<CGopherItem> MakeHomeItem(const CGopherSetup& settings);

} // namespace corvane
