// Keeping a fetched document that is not opened: the save dialog, and the
// move of the fetched file to the name chosen.
#pragma once

#include <optional>
#include <string>

namespace corvane {

// A save dialog titled `title` in the download directory, offering
// `suggestedName`; the chosen path, or nothing when cancelled or there is
// no window.
std::optional<std::string> ChooseSaveTarget(const std::string& title,
                                            const std::string& suggestedName);

// Moves the fetched file to `target`, copying when they lie on different
// file systems. The file at `path` is gone afterwards either way; a failure
// is reported.
bool MoveFetchedFile(const std::string& path, const std::string& target);

// How a document that may be kept is named in the save dialog.
struct ViewedDocument {
    std::string title;    // the item's display name
    std::string saveName; // the file name offered
};

// Shows `text` in a warning box ("I'm Sorry but") whose "Save As…" button
// asks for a name and moves the fetched file at `path` there. True when it
// was saved; otherwise the file is left as it was.
bool OfferToSave(const std::string& text, const std::string& path, const ViewedDocument& document);

} // namespace corvane
