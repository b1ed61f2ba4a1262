// The user's language for the core's texts. The English text is the key and
// the default; the window installs a lookup that translates it. The core
// itself never depends on a toolkit for this.
#pragma once

#include <initializer_list>
#include <string>

namespace corvane {

// Gives the text to show for `english` (UTF-8), or "" to keep the English.
using CatalogueLookup = std::string (*)(const char* english);

// Installs `lookup` (nullptr: English only).
void InstallCatalogue(CatalogueLookup lookup);

// Marks `english` as one of the core's texts that the desktop translates
// where it shows it (a caption, a pop-up entry).
constexpr const char* CatalogueKey(const char* english) {
    return english;
}

// `english` in the user's language.
std::string CatalogueText(const char* english);

// A text with variable parts: `english` holds %1, %2, ... (up to %9) where
// the parts go; its translation may order them differently. The parts are
// put in once, so a part that itself holds "%2" stays as it is.
std::string CatalogueFormat(const char* english, std::initializer_list<std::string> parts);

} // namespace corvane
