// What a server's fields reach when an item is opened or copied: the viewer
// command made from a template, the temporary and save names, the check
// that keeps programs from generic openers, the web-link decision and Copy
// URL. Each is held to a model written from its rules.
#include "fuzz_models.h"
#include "fuzz_support.h"

#include "browser/menu_lines.h"
#include "browser/web_opener.h"
#include "items/document_name.h"
#include "items/gopher_item.h"
#include "items/gopher_url.h"
#include "net/host_address.h"
#include "viewers/document_safety.h"
#include "viewers/temp_files.h"
#include "viewers/viewer_command.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

// --- viewer commands ---

struct ModelCommand {
    std::vector<std::string> arguments;
    std::string optionLike;
};

// Blanks outside quotes split; quotes are dropped; escapes are replaced
// wherever they stand; an unquoted argument left empty goes.
ModelCommand ModelExpand(const std::string& t, const CGopherItem& item, const std::string& file,
                         const std::string& extra) {
    ModelCommand m;
    std::string arg;
    bool quotedArg = false;
    char open = 0;
    auto end = [&] {
        if (!arg.empty() || quotedArg)
            m.arguments.push_back(arg);
        arg.clear();
        quotedArg = false;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%') {
            if (i + 1 == t.size())
                break;
            const char e = t[++i];
            std::string value;
            bool server = true;
            switch (e) {
            case '%':
                value = "%", server = false;
                break;
            case 'd':
                value = item.displayName;
                break;
            case 'f':
                value = file, server = false;
                break;
            case 'h':
                value = item.host;
                break;
            case 'i':
                value = extra;
                break;
            case 'p':
                value = std::to_string(item.port), server = false;
                break;
            case 's':
                value = item.selector;
                break;
            case 't':
                value = item.type ? std::string(1, item.type) : "";
                break;
            default:
                server = false;
                break;
            }
            if (server && arg.empty() && !value.empty() && value[0] == '-' && m.optionLike.empty())
                m.optionLike = value;
            arg += value;
        } else if (open) {
            if (t[i] == open)
                open = 0;
            else
                arg += t[i];
        } else if (t[i] == '"' || t[i] == '\'') {
            open = t[i];
            quotedArg = true;
        } else if (t[i] == ' ' || t[i] == '\t') {
            end();
        } else {
            arg += t[i];
        }
    }
    end();
    return m;
}

void CheckViewerCommand(const std::string& templ, const CGopherItem& item, const std::string& file,
                        const std::string& extra) {
    const ViewerCommandLine line = ExpandViewerCommand(templ, item, &file, &extra);
    const ModelCommand model = ModelExpand(templ, item, file, extra);
    Check(line.arguments == model.arguments, "arguments differ from the model");
    Check(line.optionLikeValue == model.optionLike, "option-like value differs from the model");
    std::string display;
    for (size_t i = 0; i < line.arguments.size(); ++i)
        display += (i ? " " : "") + line.arguments[i];
    Check(line.display == display, "display differs from the arguments");
    // A server's fields never add an argument: with every one of them
    // replaced by a plain word, as many arguments come out (an empty field
    // may leave one out, never more).
    CGopherDocItem plain(item.type ? 'x' : '\0', item.displayName.empty() ? "" : "x", item.port,
                         item.host.empty() ? "" : "x", item.selector.empty() ? "" : "x");
    const std::string plainExtra = extra.empty() ? "" : "x";
    const ViewerCommandLine words = ExpandViewerCommand(templ, plain, &file, &plainExtra);
    Check(line.arguments.size() == words.arguments.size(), "a server's field changed the count");
}

// --- temporary and save names ---

bool Alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The selector's own extension: one to three letters or digits after its
// last dot, at its end.
std::string ModelExtension(const std::string& selector, const std::string& fallback) {
    const size_t dot = selector.find_last_of('.');
    if (dot != std::string::npos) {
        const std::string tail = selector.substr(dot + 1);
        if (!tail.empty() && tail.size() <= 3 && std::all_of(tail.begin(), tail.end(), Alnum))
            return tail;
    }
    return fallback.substr(0, 3);
}

// The last eight letters and digits before the selector's extension (the
// letters and digits after a last dot that is not its first byte), else
// "gopher".
std::string ModelBase(const std::string& selector) {
    size_t end = selector.size();
    size_t run = end;
    while (run > 0 && Alnum(selector[run - 1]))
        --run;
    if (run >= 2 && selector[run - 1] == '.')
        end = run - 1;
    size_t start = end;
    while (start > 0 && end - start < 8 && Alnum(selector[start - 1]))
        --start;
    return start == end ? "gopher" : selector.substr(start, end - start);
}

void CheckTempName(const std::string& selector, const std::string& extension, bool ownExtension) {
    const std::string dir = ScratchDirectory() + "/tmp";
    const std::optional<TempFile> made = CreateTempFile(dir, extension, selector, ownExtension);
    Check(made.has_value(), "no temporary file");
    const std::string ext =
        ownExtension ? ModelExtension(selector, extension) : extension.substr(0, 3);
    // No extension gives a name without a dot.
    const std::string suffix = ext.empty() ? std::string() : "." + ext;
    Check(made->path == dir + "/" + ModelBase(selector) + suffix, "temporary name differs");
    struct stat st {};
    Check(fstat(made->descriptor, &st) == 0 && (st.st_mode & 0777) == 0600, "temporary mode");
    // While the name is taken, the next one has a number in it and the
    // same extension.
    const std::optional<std::string> next = TempFileName(dir, extension, selector, ownExtension);
    Check(next && *next != made->path && next->ends_with(suffix), "the next temporary name");
    close(made->descriptor);
    unlink(made->path.c_str());
    unlink(next->c_str());
}

void CheckSaveName(const CGopherItem& item) {
    const std::string name = DocumentFileName(item);
    Check(!name.empty() && name.size() <= 200, "save name length");
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        Check(u >= 0x20 && u != 0x7f && c != '/' && c != '\\', "a control byte or slash kept");
    }
    Check(std::string_view(" .-_").find(name.front()) == std::string_view::npos,
          "save name starts with a blank, dot, dash or underscore");
    Check(name.back() != ' ' && name.back() != '.', "save name ends with a blank or dot");
    if (ModelIsUtf8(item.selector) && ModelIsUtf8(item.displayName))
        Check(ModelIsUtf8(name), "a UTF-8 name was cut inside a character");
}

// --- programs ---

constexpr const char* kProgramExtensions[] = {
    "exe", "com", "scr", "pif",     "cpl", "jar", "jnlp", "appimage", "apk", "msi", "msp",
    "deb", "rpm", "run", "flatpak", "bat", "cmd", "sh",   "bash",     "csh", "ksh", "zsh",
    "py",  "pl",  "rb",  "ps1",     "vbs", "vbe", "wsf",  "hta",      "reg", "lnk", "desktop"};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The headers of executables, scripts, installers and desktop entries.
bool ModelProgramHeader(std::string_view head) {
    head = head.substr(0, 4096);
    const auto has = [&](std::string_view s) { return head.find(s) != std::string_view::npos; };
    using std::string_view_literals::operator""sv;
    return head.starts_with("MZ") ||
           head.starts_with("\x7f"
                            "ELF") ||
           head.starts_with("#!") ||
           (head.starts_with("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1") && has("I\0n\0s\0t\0a\0l\0l"sv)) ||
           (head.starts_with("PK\x03\x04") && (has("META-INF/") || has("AndroidManifest"))) ||
           head.starts_with("!<arch>\ndebian-binary") || has("[Desktop Entry]");
}

bool ModelProgramName(const std::string& name) {
    const std::string base = name.substr(name.find_last_of('/') + 1);
    const size_t dot = base.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = Lower(base.substr(dot + 1));
    for (const char* known : kProgramExtensions)
        if (ext == known)
            return true;
    return false;
}

std::string FlipCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Each call may ask the MIME database (a child process): the case-flipped
// name is tried when `flipped`.
void CheckProgramKind(const std::string& head, const std::string& name, bool flipped) {
    const std::string path = ScratchDirectory() + "/document";
    if (!WriteFile(path, head))
        Fail("cannot write the scratch file");
    const bool expected = ModelProgramHeader(head) || ModelProgramName(name);
    // A program is kept from the opener with the kind it is; a document the
    // desktop's database could not type is kept too, for that reason alone.
    const auto isProgram = [&path](const std::string& named) -> std::optional<bool> {
        const OpenerCheck check = CheckForGenericOpener(path, named);
        if (check.reason == "the desktop could not tell the document's type")
            return std::nullopt;
        return check.verdict == OpenerCheck::Verdict::Save;
    };
    if (const std::optional<bool> kind = isProgram(name))
        Check(*kind == expected, "program kind differs from the model");
    if (flipped)
        if (const std::optional<bool> kind = isProgram(FlipCase(name)))
            Check(*kind == expected, "letter case changed the kind");
    unlink(path.c_str());
}

// --- links and URLs ---

// RFC 3986: a letter, then letters, digits, "+", "-" and "."; before a colon.
std::string ModelScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return "";
        scheme += static_cast<char>(letter ? (c | 0x20) : c);
    }
    return scheme;
}

void CheckLink(const CGopherItem& item, SlotFeed& desktop) {
    std::optional<std::string> expected;
    if (item.type == 'h' && item.selector.starts_with("URL:"))
        expected = item.selector.substr(4);
    else if (item.type == 'h' && item.selector.starts_with("/URL:"))
        expected = item.selector.substr(5);
    Check(WebLinkUrl(item) == expected, "web link differs from the model");
    if (!expected)
        return;
    const std::string scheme = ModelScheme(*expected);
    Check(UrlScheme(*expected) == scheme, "scheme differs from the model");
    const bool browser = scheme == "http" || scheme == "https" || scheme == "ftp" ||
                         scheme == "gemini" || scheme == "mailto" || scheme == "news";
    const int boxes = desktop.boxes();
    const LinkRoute route = RouteOfLink(*expected);
    Check(route == (scheme == "gopher" ? LinkRoute::Gopher
                    : browser          ? LinkRoute::WebBrowser
                                       : LinkRoute::Refused),
          "link route differs from the model");
    Check((desktop.boxes() > boxes) == (route == LinkRoute::Refused), "a refusal without a box");
}

bool ModelHasUrl(const CGopherItem& item) {
    const std::string& host = item.host;
    in6_addr v6{};
    const bool ipv6 =
        host.find('\0') == std::string::npos && inet_pton(AF_INET6, host.c_str(), &v6) == 1;
    if (host.empty() || host.find_first_of("/@[]") != std::string::npos ||
        (host.find(':') != std::string::npos && !ipv6) || item.port == 0)
        return false;
    std::string selector = item.selector;
    if (const auto* index = dynamic_cast<const CGopherIndexItem*>(&item);
        index && !index->searchWords.empty())
        selector += "\t" + index->searchWords;
    return selector.find_first_of("\r\n") == std::string::npos &&
           std::count(selector.begin(), selector.end(), '\t') <= 1;
}

void CheckCopyUrl(const CGopherItem& item) {
    const std::optional<std::string> url = ItemUrl(item);
    if (const std::optional<std::string> web = WebLinkUrl(item)) {
        Check(url == web, "a web link copies another URL");
        return;
    }
    Check(url.has_value() == ModelHasUrl(item), "URL or none differs from the model");
    if (!url) {
        Check(!NoUrlMessage(item).empty(), "no URL and no reason");
        return;
    }
    GopherUrl parsed;
    std::string error;
    Check(ParseGopherUrl(*url, parsed, error), "a copied URL is refused");
    const std::unique_ptr<CGopherItem> back = ItemFromUrl(parsed, item.displayName);
    Check(back && back->IsSameItem(item), "a copied URL names another item");
}

// --- numeric hosts ---

// Four decimal parts of 0-255 without leading zeros.
bool ModelDottedQuad(std::string_view text) {
    int parts = 0;
    while (parts < 4) {
        size_t digits = 0;
        int value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 4)
            value = value * 10 + (text[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[0] == '0'))
            return false;
        text.remove_prefix(digits);
        if (++parts < 4) {
            if (text.empty() || text[0] != '.')
                return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

// A numeric host reads back from its own text form, an IPv6 one in
// brackets too; a dotted quad is always one.
void CheckHostAddress(const std::string& host) {
    const std::optional<HostAddress> address = NumericHostAddress(host);
    Check(IsIpv6AddressText(host) == (address && address->family == AF_INET6), "IPv6 text");
    if (ModelDottedQuad(host))
        Check(address && address->family == AF_INET, "a dotted quad is no address");
    if (!address)
        return;
    sockaddr_storage socket{};
    const socklen_t length = SocketAddressOf(*address, 7070, socket);
    Check(socket.ss_family == address->family &&
              length == (address->family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)),
          "socket address");
    const std::string text = AddressText(*address);
    Check(NumericHostAddress(text) == address, "an address text reads as another address");
    if (address->family == AF_INET6) {
        Check(NumericHostAddress("[" + text + "]") == address, "a bracketed address differs");
        Check(WithoutBrackets("[" + text + "]") == text, "brackets kept");
    } else {
        Check(!NumericHostAddress("[" + text + "]"), "an IPv4 address in brackets");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    // No MIME database to ask: the bytes and the name alone decide.
    const std::string empty = ScratchDirectory() + "/no-programs";
    mkdir(empty.c_str(), 0700);
    setenv("PATH", empty.c_str(), 1);
    return 0;
}

// Byte 0: the item's type; byte 1 and 2: its port; bit 0 of byte 3: a
// Gopher+ mark, bit 1: the selector's own extension, bit 2: the file name
// is tried in flipped letter case too; then fields: display
// name, host, selector, viewer template, extension, the extra value, the
// file name; the rest is the head of the document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputFields input(data, size);
    const char type = static_cast<char>(input.Byte());
    const uint16_t port = static_cast<uint16_t>(input.Byte() << 8 | input.Byte());
    const uint8_t flags = input.Byte();
    const std::string name = input.Take();
    const std::string host = input.Take();
    const std::string selector = input.Take();
    const std::string templ = input.Take();
    // An extension comes from the user's settings: letters and digits.
    std::string extension = input.Take();
    std::erase_if(extension, [](char c) { return !Alnum(c); });
    const std::string extra = input.Take();
    const std::string fileName = input.Take();
    const std::string head = input.Rest();

    SlotFeed desktop(nullptr, 0); // answers the boxes quietly
    const std::unique_ptr<CGopherItem> item =
        CreateItem(type, name, port, host, selector, (flags & 1) ? '+' : '\0');
    if (!item)
        return 0;
    CheckViewerCommand(templ, *item, fileName, extra);
    CheckTempName(selector, extension, (flags & 2) != 0);
    CheckSaveName(*item);
    CheckProgramKind(head, fileName, (flags & 4) != 0);
    CheckLink(*item, desktop);
    CheckCopyUrl(*item);
    CheckHostAddress(host);
    return 0;
}
