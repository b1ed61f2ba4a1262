/*
 * Builds a program's argument vector from a viewer template in one pass. Quotes and blanks are
 * recognised only in the template, while item values go straight into the argument being built, so
 * a blank or quote inside a selector cannot split it. Expansion carries on after a value that
 * looks like an option; the caller must test optionLikeValue before launching.
 */
#include "viewers/viewer_command.h"

#include "items/gopher_item.h"
#include "net/host_address.h"
#include "platform/catalogue.h"

namespace corvane {

namespace {

// Appends an escape's value; a server-given value that would begin the
// argument with "-" is noted in `optionLike`. An IPv6 address for %i goes in
// brackets when a ":" and the port follow, as in "c3270 %i:%p".
void AppendEscape(std::string& out, char escape, const CGopherItem& item, const std::string* file,
                  const std::string* extra, bool beforeColon, std::string& optionLike) {
    // Quotes add nothing to the argument and an empty value leaves it empty, so in "%d%s" with no
    // display name the selector still counts as its start.
    const bool startsArgument = out.empty();
    const size_t before = out.size();
    switch (escape) {
    case '%':
        out += '%';
        break;
    case 'd':
        out += item.displayName;
        break;
    case 'f':
        if (file)
            out += *file;
        break;
    case 'h':
        out += item.host;
        break;
    case 'i':
        // With "::1" and port 23, "%i:%p" gives "[::1]:23", while "%i %p" gives "::1" and "23".
        if (extra && beforeColon && IsIpv6AddressText(*extra) && extra->front() != '[')
            out += "[" + *extra + "]";
        else if (extra)
            out += *extra;
        break;
    case 'p':
        out += std::to_string(item.port);
        break;
    case 's':
        out += item.selector;
        break;
    case 't':
        // A NUL would cut the argument short once it is passed as a C string.
        if (item.type != '\0')
            out += item.type;
        break;
    default:
        break;
    }
    const bool fromServer =
        escape == 'd' || escape == 'h' || escape == 'i' || escape == 's' || escape == 't';
    // The size test keeps out[before] in range when the value was empty. The first such value is
    // the one kept.
    if (fromServer && startsArgument && out.size() > before && out[before] == '-' &&
        optionLike.empty())
        optionLike = out.substr(before);
}

} // namespace

std::string OptionLikeValueMessage(const std::string& value) {
    std::string shown = value;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return CatalogueFormat(
        "Nothing was started: the value\n%1\nwould begin an argument with \"-\" and be taken "
        "as an option",
        {shown});
}

ViewerCommandLine ExpandViewerCommand(const std::string& templ, const CGopherItem& item,
                                      const std::string* file, const std::string* extra) {
    ViewerCommandLine line;
    std::string current;
    bool quoted = false; // the argument held quotes, so it stays even when empty
    char quote = 0;      // the open quote character, or 0

    auto finish = [&] {
        if (!current.empty() || quoted)
            line.arguments.push_back(current);
        current.clear();
        quoted = false;
    };

    for (size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        if (c == '%') {
            // A single "%" at the very end of the template is dropped.
            if (i + 1 < templ.size()) {
                // Looks past the escape letter: for "%i:" with "%" at 0, the colon is at 2.
                const bool beforeColon = i + 2 < templ.size() && templ[i + 2] == ':';
                AppendEscape(current, templ[++i], item, file, extra, beforeColon,
                             line.optionLikeValue);
            }
        } else if (quote != 0) {
            // The other kind of quote is plain text here, so "it's" in double quotes keeps its
            // apostrophe.
            if (c == quote)
                quote = 0;
            else
                current += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            quoted = true;
        } else if (c == ' ' || c == '\t') {
            // In a run of blanks the second and later calls find nothing to add.
            finish();
        } else {
            current += c;
        }
    }
    // The last argument has no blank after it; an unclosed quote ends here too.
    finish();

    // Arguments are not quoted again, so one holding a blank looks like two; this text must not be
    // split back into a command.
    for (size_t i = 0; i < line.arguments.size(); ++i) {
        if (i > 0)
            line.display += ' ';
        line.display += line.arguments[i];
    }
    return line;
}

} // namespace corvane
