/*
 * Works out an item's view type and reads the settings kept under that type. The type comes from
 * the selector's extension by way of the [Ext] lists, or from the item's type character in
 * DefaultViewType. The resulting string is then the key in each settings section, where Lookup
 * caps the length of what is read. Nothing is cached between calls. Some viewer values are
 * keywords instead of commands, and the comparisons at the end recognise them.
 */
#include "viewers/viewer_table.h"

#include "config/gopher_setup.h"
#include "platform/ini_store.h"

#include <strings.h>

namespace corvane {

namespace {

// Read limits in characters; the store's buffer sizes hold one more.
constexpr size_t kCommandLimit = 254; // what the Viewers dialog accepts
constexpr size_t kDirectoryLimit = 254;
constexpr size_t kExtensionLimit = 49;
constexpr size_t kDisabledLimit = 9;
constexpr size_t kTransferLimit = 19;
constexpr size_t kWeightLimit = 80;
// ViewTypeFromSelector matches against this much of a list, while DisabledViewTypeForSelector
// reads up to kExtensionLimit.
constexpr size_t kMatchedExtensionLimit = 19;
constexpr size_t kViewKeyBudget = 2048;
constexpr size_t kExtKeyBudget = 1024;

std::string Lookup(const char* section, const std::string& viewType, size_t limit,
                   const char* defaultValue = "") {
    return GetProfileString(IniPath(), section, viewType, defaultValue, limit + 1);
}

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Compares whole pieces between commas, so "htm" is not found in "html,shtml". Blanks are not
// trimmed and belong to their piece.
bool ListHolds(const std::string& list, const std::string& extension, bool ignoreCase = false) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string piece = list.substr(start, comma - start);
        if (!piece.empty() &&
            (ignoreCase ? strcasecmp(piece.c_str(), extension.c_str()) == 0 : piece == extension))
            return true;
        // After the last piece this is one past the list's size, which ends the loop: "a,b" has
        // size 3 and start goes 0, 2, 4.
        start = comma + 1;
    }
    return false;
}

} // namespace

std::string ViewerCommand(const std::string& viewType) {
    return Lookup("Views", viewType, kCommandLimit);
}

std::string WorkingDirectory(const std::string& viewType) {
    return Lookup("Dir", viewType, kDirectoryLimit);
}

std::string ExtensionList(const std::string& viewType) {
    return Lookup("Ext", viewType, kExtensionLimit);
}

std::string TempExtension(const std::string& viewType) {
    std::string list = ExtensionList(viewType);
    // With no comma, find gives npos and the whole list is taken. "ps,eps" gives "ps"; an empty
    // list or one starting with a comma falls through to the transfer type.
    std::string first = list.substr(0, list.find(','));
    if (!first.empty())
        return first;
    return TransferTypeOf(viewType) == TransferBinary ? "bin" : "txt";
}

// A missing key reads as "no", so a view type is enabled until the setting says otherwise.
bool IsDisabled(const std::string& viewType) {
    return strcasecmp(Lookup("Disabled", viewType, kDisabledLimit, "no").c_str(), "yes") == 0;
}

// Whole values are compared, so "asciiunix" is not caught by the "ascii" test. A missing or
// unknown value ends as binary.
int TransferTypeOf(const std::string& viewType) {
    const std::string value = Lookup("TransferType", viewType, kTransferLimit, "binary");
    if (strcasecmp(value.c_str(), "ascii") == 0)
        return TransferAscii;
    if (strcasecmp(value.c_str(), "asciiunix") == 0)
        return TransferAsciiUnix;
    return TransferBinary;
}

std::string FastWeightOf(const std::string& viewType) {
    return Lookup("FastWeight", viewType, kWeightLimit);
}

std::string SlowWeightOf(const std::string& viewType) {
    return Lookup("SlowWeight", viewType, kWeightLimit);
}

std::vector<std::string> ViewTypeNames() {
    return GetProfileKeys(IniPath(), "Views", kViewKeyBudget);
}

namespace {

// The selector's extension (the letters and digits after its last dot, as
// ViewTypeFromSelector finds it), or "".
std::string SelectorExtension(const std::string& selector) {
    if (selector.empty())
        return "";
    // Blanks and line ends after the selector are passed over first. For "/a.gif " i goes from 6
    // to 5, last stays at 5, the scan stops at the dot at 2, and three characters from 3 give
    // "gif".
    size_t i = selector.size() - 1;
    while (i > 0 && IsSpace(selector[i]))
        --i;
    const size_t last = i;
    while (i > 0 && IsAlnum(selector[i]))
        --i;
    // A dot in first place does not count, so ".gif" has no extension; neither has "a." nor
    // "tar_gz".
    if (i == 0 || selector[i] != '.' || i == last)
        return "";
    return selector.substr(i + 1, last - i);
}

// The first [Ext] view type whose list (read up to `limit` characters)
// holds the selector's extension and that `accept` takes; "" for none.
std::string ExtViewType(const std::string& selector, size_t limit, bool ignoreCase,
                        bool (*accept)(const std::string& viewType)) {
    const std::string extension = SelectorExtension(selector);
    if (extension.empty())
        return "";
    const std::string ini = IniPath();
    // Keys are tried in the order the store returns them. A match that `accept` turns down does
    // not end the search, so a later type with the same extension can still be found.
    for (const std::string& key : GetProfileKeys(ini, "Ext", kExtKeyBudget)) {
        const std::string list = GetProfileString(ini, "Ext", key, "", limit + 1);
        if (ListHolds(list, extension, ignoreCase) && accept(key))
            return key;
    }
    return "";
}

bool AnyViewType(const std::string&) {
    return true;
}

} // namespace

// IsDisabled serves as the filter, so an enabled type that lists the extension is passed over.
std::string DisabledViewTypeForSelector(const std::string& selector) {
    return ExtViewType(selector, kExtensionLimit, true, IsDisabled);
}

std::string ViewTypeFromSelector(const std::string& selector) {
    return ExtViewType(selector, kMatchedExtensionLimit, false, AnyViewType);
}

// Case matters: 'T' is tn3270, but 't' is unknown. Characters without a case, '3' among them, also
// give "unknown".
std::string DefaultViewType(char type) {
    switch (type) {
    case '0':
        return "text";
    case '1':
        return "application/gopher-menu";
    case '2':
        return "application/cso";
    case '4':
        return "file/macbinary";
    case '5':
        return "file/pcexe";
    case '6':
        return "file/uuencode";
    case '7':
        return "application/gopher-index";
    case '8':
        return "terminal/telnet";
    case '9':
    case 'd': // a document (PDF and the like): its extension's type, if any
        return "file";
    case ':':
    case 'I':
        return "image";
    case '<':
    case 's':
        return "audio";
    case 'M':
        return "text/mime";
    case 'T':
        return "terminal/tn3270";
    case 'g':
        return "image/gif";
    case 'h': // web links never get here; other "h" items are HTML pages
        return "text/html";
    default:
        return "unknown";
    }
}

// The value is compared untrimmed, so a blank before the keyword makes this false, unlike in
// IsViewerKeyword.
bool IsInternalDirectory(const std::string& viewer) {
    return strcasecmp(viewer.c_str(), kInternalDirectory) == 0;
}

bool IsInternalIndex(const std::string& viewer) {
    return viewer == kInternalIndex;
}

bool IsViewerKeyword(const std::string& viewer, const char* name) {
    // A blank or empty viewer matches no name. Otherwise both ends exist: " save-to-file " has
    // start 1 and end 12, which leaves 12 characters.
    const size_t start = viewer.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    const size_t end = viewer.find_last_not_of(" \t");
    return strcasecmp(viewer.substr(start, end - start + 1).c_str(), name) == 0;
}

} // namespace corvane
