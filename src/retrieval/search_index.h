// The program-wide text of the last confirmed index search.
#pragma once

#include <string>

namespace corvane {

inline constexpr size_t kSearchWordsLimit = 254;

const std::string& LastSearchText();
void SetLastSearchText(const std::string& text);

} // namespace corvane
