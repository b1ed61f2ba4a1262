/*
 * Looks up the core's English texts through one process-wide function pointer and fills numbered
 * parts into the result. With no lookup installed, or an empty answer from it, the English text is
 * used.
 */
#include "platform/catalogue.h"

#include <atomic>
#include <vector>

namespace corvane {

namespace {

// Read from the transfer threads as well as the window's.
std::atomic<CatalogueLookup> installedLookup{nullptr};

} // namespace

void InstallCatalogue(CatalogueLookup lookup) {
    installedLookup.store(lookup);
}

std::string CatalogueText(const char* english) {
    // Loaded once, so the pointer tested is the one called even if another thread installs nullptr
    // in between.
    if (const CatalogueLookup lookup = installedLookup.load()) {
        std::string text = lookup(english);
        if (!text.empty())
            return text;
    }
    return english;
}

std::string CatalogueFormat(const char* english, std::initializer_list<std::string> parts) {
    const std::string pattern = CatalogueText(english);
    const std::vector<std::string> given(parts);
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
            // With two parts given, "%3" fails here and is copied unchanged.
            if (index < given.size()) {
                text += given[index];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace corvane
