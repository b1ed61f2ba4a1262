/*
 * Chooses the view of an item with the highest weight. ChooseBestView has WeighView judge each
 * view; that picks one expression for the view type, by the speed of the server, and one for the
 * language, and adds their values. EvaluateWeight works from left to right through the tokens that
 * NextWeightToken takes off the front of the text. Nothing is kept between calls: the settings are
 * asked again for each view.
 */
#include "gplus/view_weights.h"

#include "config/gopher_setup.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "viewers/viewer_table.h"

#include <strings.h>

namespace corvane {

namespace {

constexpr size_t kValueBuffer = 81;
constexpr size_t kLanguageNameBuffer = 50;
constexpr size_t kVariableNameLimit = 79;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlank(const std::string& value) {
    for (char c : value)
        if (!IsSpace(c))
            return false;
    return true;
}

// Signed 32-bit wrap-around without undefined behaviour.
int32_t Wrap(uint32_t value) {
    // The sums are made unsigned, where overflow is defined: 2147483647 + 1 becomes -2147483648.
    return static_cast<int32_t>(value);
}
int32_t AddWrapping(int32_t a, int32_t b) {
    return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t SubtractWrapping(int32_t a, int32_t b) {
    return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

std::string Setting(const char* section, const std::string& key, const char* defaultValue,
                    size_t buffer = kValueBuffer) {
    return GetProfileString(IniPath(), section, key, defaultValue, buffer);
}

// Listed in a server section with any value but "no".
bool Listed(const char* section, const std::string& host) {
    // The default makes a host without an entry count as not listed.
    return Setting(section, host, "no") != "no";
}

} // namespace

// The cursor moves past the token it returns, so repeated calls walk the expression. On Error it
// stays at the offending character, and number and name are left as they were.
WeightToken NextWeightToken(std::string_view& cursor, int32_t& number, std::string& name) {
    while (!cursor.empty() && IsSpace(cursor.front()))
        cursor.remove_prefix(1);
    if (cursor.empty())
        return WeightToken::End;
    const char c = cursor.front();
    if (c == '+' || c == '-') {
        cursor.remove_prefix(1);
        return c == '+' ? WeightToken::Plus : WeightToken::Minus;
    }
    if (c >= '0' && c <= '9') {
        uint32_t value = 0;
        while (!cursor.empty() && cursor.front() >= '0' && cursor.front() <= '9') {
            // Unsigned arithmetic lets long numbers wrap: 4294967297 gives 1.
            value = value * 10u + static_cast<uint32_t>(cursor.front() - '0');
            cursor.remove_prefix(1);
        }
        number = Wrap(value);
        return WeightToken::Number;
    }
    if (c == '$') {
        if (cursor.size() < 2 || cursor[1] != '(')
            return WeightToken::Error;
        const std::string_view rest = cursor.substr(2);
        // The search covers 80 bytes, so a name has at most 79 characters before its ")". For
        // "$(SIZE)+1" close is 4 and 7 bytes are removed, leaving "+1".
        const size_t close = rest.substr(0, kVariableNameLimit + 1).find(')');
        if (close == std::string_view::npos)
            return WeightToken::Error;
        name.assign(rest.substr(0, close));
        cursor.remove_prefix(2 + close + 1);
        return WeightToken::Variable;
    }
    return WeightToken::Error;
}

std::optional<int32_t> EvaluateWeight(std::string_view expression, int32_t sizeBytes) {
    int32_t sum = 0;
    // Starting as if after a plus lets the first number be added and makes an empty expression 0.
    // A leading sign is refused, as a sign must follow a number or variable: "-5" is unparsable,
    // "0-5" gives -5.
    WeightToken previous = WeightToken::Plus;
    for (;;) {
        int32_t number = 0;
        std::string name;
        const WeightToken token = NextWeightToken(expression, number, name);
        switch (token) {
        case WeightToken::End:
            return sum;
        case WeightToken::Error:
            return std::nullopt;
        case WeightToken::Plus:
        case WeightToken::Minus:
            if (previous != WeightToken::Number && previous != WeightToken::Variable)
                return std::nullopt;
            break;
        case WeightToken::Variable:
            if (name != "SIZE")
                return std::nullopt;
            // Whole kilobytes, rounded down: with 3072 bytes "10-$(SIZE)" gives 7, and a size
            // below 1024 counts as 0. The value then goes through the number case, under the same
            // rule that a sign must come before it.
            number = sizeBytes / 1024;
            [[fallthrough]];
        case WeightToken::Number:
            if (previous == WeightToken::Plus)
                sum = AddWrapping(sum, number);
            else if (previous == WeightToken::Minus)
                sum = SubtractWrapping(sum, number);
            else
                return std::nullopt;
            break;
        }
        previous = token;
    }
}

// The fast list is asked first, so a host in both lists is fast. For an unlisted host, any default
// other than "Fast", in whatever case, means slow.
ServerSpeed ServerSpeedOf(const std::string& host) {
    if (Listed("FastServers", host))
        return ServerSpeed::Fast;
    if (Listed("SlowServers", host))
        return ServerSpeed::Slow;
    return strcasecmp(Setting("Servers", "Default", "Slow").c_str(), "Fast") == 0
               ? ServerSpeed::Fast
               : ServerSpeed::Slow;
}

bool WeighView(const CGopherView& view, const std::string& host, int32_t& weight) {
    std::string typeExpression = "0";
    // Disabled types and types without a viewer command drop out before their expressions are
    // read, so they bring up no box. The weight is written only when the result is true.
    if (IsDisabled(view.viewType))
        return false;
    if (IsBlank(ViewerCommand(view.viewType)))
        return false;
    const bool fast = ServerSpeedOf(host) == ServerSpeed::Fast;
    std::string taken = fast ? FastWeightOf(view.viewType) : SlowWeightOf(view.viewType);
    // A blank weight for this speed is replaced by the one for the other speed; when both are
    // blank the type weighs "0".
    if (IsBlank(taken))
        taken = fast ? SlowWeightOf(view.viewType) : FastWeightOf(view.viewType);
    if (!IsBlank(taken))
        typeExpression = taken;

    // Unlike LanguageNameOf, this does not fall back to the code: a language without a name gets
    // no weight of its own and counts as 0.
    const std::string languageName =
        view.language.empty() ? std::string()
                              : Setting("Languages", view.language, "", kLanguageNameBuffer);
    // The weights are keyed by the language's name, not by its code.
    std::string languageExpression =
        languageName.empty() ? std::string() : Setting("LangWeights", languageName, "");
    if (IsBlank(languageExpression))
        languageExpression = "0";

    const std::optional<int32_t> languageWeight =
        EvaluateWeight(languageExpression, view.sizeBytes);
    // The language is checked first, so a view with two unparsable expressions brings up one box.
    if (!languageWeight) {
        ShowSorry(CatalogueFormat("Unparsable weight: %1\nOn Language:%2",
                                  {languageExpression, languageName}));
        return false;
    }
    const std::optional<int32_t> typeWeight = EvaluateWeight(typeExpression, view.sizeBytes);
    if (!typeWeight) {
        ShowSorry(CatalogueFormat("Unparsable weight: %1\nOn View Type:%2",
                                  {typeExpression, view.viewType}));
        return false;
    }
    weight = AddWrapping(*languageWeight, *typeWeight);
    return true;
}

int CGopherItem::ChooseBestView() {
    int best = -1;
    int32_t bestWeight = 0;
    const std::vector<CGopherView>& views = AttributesOrEmpty().views;
    for (size_t i = 0; i < views.size(); ++i) {
        int32_t weight = 0;
        if (!WeighView(views[i], host, weight))
            continue;
        // Weights can be negative, so the first usable view is taken whatever it weighs; comparing
        // with the initial 0 would lose a view of -5. The strict comparison keeps the earlier view
        // on a tie.
        if (best < 0 || weight > bestWeight) {
            best = static_cast<int>(i);
            bestWeight = weight;
        }
    }
    // Still -1 when the item has no views or none is usable.
    return best;
}

} // namespace corvane
