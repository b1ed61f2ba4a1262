// One line of a Gopher+ ASK block, turned into a question.
#pragma once

#include "items/gopher_item.h"

#include <string_view>

namespace corvane {

// Question kinds.
inline constexpr int16_t AskUnknown = 0;
inline constexpr int16_t AskAsk = 1;
inline constexpr int16_t AskAskF = 2;
inline constexpr int16_t AskChoose = 3;
inline constexpr int16_t AskChooseF = 4;
inline constexpr int16_t AskNote = 5;
inline constexpr int16_t AskSelect = 8;
inline constexpr int16_t AskAskP = 9;
inline constexpr int16_t AskAskL = 10;

// The question of one ASK line (leading blank and line end removed); kind 0
// when the keyword is missing or unknown.
CGopherAskItem ParseAskLine(std::string_view line);

} // namespace corvane
