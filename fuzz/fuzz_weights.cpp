// Weight expressions and the shared decimal reader, each against a plain
// model of its grammar in 64-bit arithmetic.
#include "fuzz_models.h"
#include "fuzz_support.h"

#include "gplus/view_weights.h"
#include "platform/decimal.h"

#include <cstring>
#include <limits>
#include <optional>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A term, then sign-and-term pairs; a term is digits or "$(SIZE)".
std::optional<int32_t> ModelWeight(std::string_view e, int32_t size) {
    int64_t sum = 0;
    enum { Sign, Term } last = Term; // as if the text began after a term...
    bool negative = false;
    bool first = true; // ...except that a sign may not come first
    size_t i = 0;
    for (;;) {
        while (i < e.size() && Space(e[i]))
            ++i;
        // The end is accepted in whatever state the loop is in: blank text gives 0, and "5+" gives
        // 5.
        if (i == e.size())
            return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
        char c = e[i];
        int64_t term;
        if (c == '+' || c == '-') {
            // A sign must follow a term, so "-1" and "1+-2" are both refused.
            if (first || last != Term)
                return std::nullopt;
            negative = c == '-';
            last = Sign;
            ++i;
            continue;
        }
        if (c >= '0' && c <= '9') {
            // Digits wrap modulo 2^32 and the result is then read as signed: 4294967295 becomes
            // -1. Unsigned arithmetic keeps the wrap well defined.
            uint32_t v = 0;
            while (i < e.size() && e[i] >= '0' && e[i] <= '9')
                v = v * 10u + static_cast<uint32_t>(e[i++] - '0');
            term = static_cast<int32_t>(v);
        } else if (c == '$') {
            if (i + 1 >= e.size() || e[i + 1] != '(')
                return std::nullopt;
            size_t close = e.find(')', i + 2);
            // The name between the parentheses may have at most 79 characters.
            if (close == std::string_view::npos || close - (i + 2) > 79)
                return std::nullopt;
            if (e.substr(i + 2, close - i - 2) != "SIZE")
                return std::nullopt;
            // The division drops the fraction towards zero: a size of 2047 gives 1, and 1023 gives
            // 0.
            term = size / 1024;
            i = close + 1;
        } else {
            return std::nullopt;
        }
        // Two terms with only blanks between them, as in "1 2", are refused.
        if (!first && last != Sign)
            return std::nullopt;
        // Adding in 64 bits cannot overflow, as both sides fit in 32. The sum is then cut back to
        // 32 bits after each term, so 2147483647+1 gives -2147483648.
        sum += negative ? -term : term;
        sum = static_cast<int64_t>(
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sum))));
        negative = false;
        first = false;
        last = Term;
    }
}

} // namespace

// Bytes 0-3: the view size; the rest: the expression.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    int32_t viewSize;
    // Copied because the fuzzer's bytes need not be aligned for an int32_t.
    std::memcpy(&viewSize, data, 4);
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);

    const std::optional<int32_t> weight = EvaluateWeight(text, viewSize);
    const std::optional<int32_t> model = ModelWeight(text, viewSize);
    Check(weight.has_value() == model.has_value(), "parsability differs from model");
    if (weight) {
        Check(*weight == *model, "weight differs from model");
        Consume(*weight);
    }

    const int32_t number = ParseDecimal(text);
    Check(number == fuzz::ModelDecimal(text), "decimal differs from model");
    // The 16-bit reader must wrap rather than clamp: where the full reader gives 65537, it has to
    // give 1.
    Check(ParseDecimal16(text) == static_cast<int16_t>(static_cast<uint16_t>(number)),
          "16-bit decimal is not the low half");
    // Zero doubles as the answer for no usable port, so 0, -1 and 65536 all have to read as 0.
    Check(ParsePort(text) == (number >= 1 && number <= 65535 ? number : 0),
          "a port outside 1-65535 read as one, or one inside lost");
    Consume(number);
    return 0;
}
