// Choosing a Gopher+ view by the weight expressions of CORVANE.INI.
#pragma once

#include "items/gopher_item.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class WeightToken { Plus, Minus, Variable, Number, End, Error };

// Reads the next token at `cursor` (white space skipped) and advances past
// it. A number gives its value in `number`; a variable its name in `name`.
WeightToken NextWeightToken(std::string_view& cursor, int32_t& number, std::string& name);

// The value of a weight expression for a view of `sizeBytes` bytes, or
// nothing when it is unparsable. Arithmetic wraps like signed 32 bits.
std::optional<int32_t> EvaluateWeight(std::string_view expression, int32_t sizeBytes);

enum class ServerSpeed { Fast, Slow };
ServerSpeed ServerSpeedOf(const std::string& host);

// True with the weight when the view is usable; false otherwise, after a
// box when an expression is unparsable.
bool WeighView(const CGopherView& view, const std::string& host, int32_t& weight);

} // namespace corvane
