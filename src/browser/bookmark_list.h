// The bookmark list's file work, as the Bookmarks commands and Exit do it:
// the save offer, saving, loading and appending, with their boxes and file
// dialogs (through the desktop).
#pragma once

#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <optional>
#include <string>

namespace corvane {

class BrowserState;

// The open or save dialog for bookmark files, and its answer.
FileDialogRequest BookmarkFileRequest(bool save);
std::optional<std::string> ChooseBookmarkFile(bool save);

// "Do you wish to save the menu ...": Yes saves, No goes on without; false
// on Cancel or when saving failed.
bool OfferBookmarkSave(BrowserState& state);
// Empties the list after the save offer when it has changes; false when
// the offer was cancelled.
bool ResetBookmarks(BrowserState& state);
inline constexpr const char* kFileChangedCaption = CatalogueKey("File Changed");

// Writes the list to its file (asked for with the save dialog when it has
// none, or always); false when nothing was written. A file that another
// instance or program changed since the list read or wrote it is written
// over only when the user says so.
bool SaveBookmarks(BrowserState& state, bool alwaysAsk);
// The file's bookmarks in place of the list's (after the save offer), or
// added to them; without a path the open dialog asks. False when the file
// could not be read or the user cancelled.
bool LoadBookmarks(BrowserState& state, const std::string* path);
bool AppendBookmarks(BrowserState& state, const std::string* path);

} // namespace corvane
