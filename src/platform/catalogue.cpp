#include "platform/catalogue.h"

#include <atomic>

namespace corvane {

namespace {

// Read from the transfer threads as well as the window's.
std::atomic<CatalogueLookup> installedLookup{nullptr};

} // namespace

void InstallCatalogue(CatalogueLookup lookup) {
    installedLookup.store(lookup);
}

std::string CatalogueText(const char* english) {
    if (const CatalogueLookup lookup = installedLookup.load()) {
        std::string text = lookup(english);
        if (!text.empty())
            return text;
    }
    return english;
}

} // namespace corvane
