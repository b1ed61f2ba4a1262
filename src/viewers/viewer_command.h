// Viewer command templates and the argument vectors made from them.
#pragma once

#include <string>
#include <vector>

namespace corvane {

class CGopherItem;

struct ViewerCommandLine {
    // The program, then its arguments; each goes to the program unchanged.
    std::vector<std::string> arguments;
    // The arguments joined with blanks, for messages.
    std::string display;
    // A value from %s, %d, %h, %i or %t that would begin an argument with
    // "-" (a program would take it as an option); nothing may start then.
    std::string optionLikeValue;
};

// The box text for a command whose optionLikeValue is set.
std::string OptionLikeValueMessage(const std::string& value);

// Splits `templ` into arguments at blanks outside double or single quotes
// (the quotes themselves are dropped), then replaces the escapes inside
// each argument: %% percent, %d display name, %f `file`, %h host, %i
// `extra` (an IPv6 address in brackets when ":" follows), %p port, %s
// selector, %t type; any other escape is dropped. A
// substituted value never starts or ends an argument; one that would begin
// an argument with "-" is kept in optionLikeValue. An unquoted argument
// that comes out empty is left out; a quoted one is kept.
ViewerCommandLine ExpandViewerCommand(const std::string& templ, const CGopherItem& item,
                                      const std::string* file, const std::string* extra);

} // namespace corvane
