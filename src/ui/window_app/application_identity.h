// What the desktop knows Corvane's windows by.
#pragma once

namespace corvane {

// The application's name, its display name (Qt adds it to window titles)
// and its desktop entry, so that docks tie the windows to the entry.
void SetApplicationIdentity();

} // namespace corvane
