/*
 * Splits one ASK line into keyword, prompt and default text. ParseAskLine skips leading blanks,
 * looks the keyword up in a fixed table without regard to ASCII case, and divides the remainder at
 * its first tab.
 */
#include "gplus/ask_line.h"

namespace corvane {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Folds only A to Z, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

struct Keyword {
    const char* name;
    int16_t kind;
};

constexpr Keyword kKeywords[] = {
    {"ask", AskAsk},   {"askf", AskAskF},     {"choose", AskChoose}, {"choosef", AskChooseF},
    {"note", AskNote}, {"select", AskSelect}, {"askp", AskAskP},     {"askl", AskAskL},
};

} // namespace

CGopherAskItem ParseAskLine(std::string_view line) {
    CGopherAskItem item;
    size_t i = 0;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    line.remove_prefix(i);
    const size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos)
        return item;
    // The keyword is not trimmed: "ask :" is no keyword.
    const std::string_view keyword = line.substr(0, colon);
    for (const Keyword& k : kKeywords) {
        if (SameLetters(keyword, k.name)) {
            item.kind = k.kind;
            break;
        }
    }
    // Returned before any text is stored, so an unknown keyword leaves an untouched item.
    if (item.kind == AskUnknown)
        return item;
    // Only the first colon and first tab divide the line. "Choose:Size\tS\tM" gives the prompt
    // "Size" and the default text "S\tM", whose tabs later separate the choices; "Select:Save:1"
    // keeps "Save:1" as its prompt.
    const std::string_view rest = line.substr(colon + 1);
    const size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) {
        item.prompt.assign(rest);
    } else {
        item.prompt.assign(rest.substr(0, tab));
        item.defaultText.assign(rest.substr(tab + 1));
    }
    // Marks the question as having no control until the dialog layout assigns one.
    item.controlId = -1;
    return item;
}

} // namespace corvane
