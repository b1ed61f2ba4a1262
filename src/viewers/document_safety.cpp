/*
 * Decides whether a document may go to a generic opener, a program that picks the application by
 * itself, so that nothing which would run or install something is started that way.
 * CheckForGenericOpener() asks in turn what the first bytes show, what MIME type the desktop
 * reports and what the extensions say; the first objection ends the check with a translated
 * reason. Only a document that passes all of these gets as far as the query for a default
 * application. The tables and the sniffing yield catalogue keys in English, which are translated
 * when the reason is worded.
 */
#include "viewers/document_safety.h"

#include "platform/catalogue.h"
#include "viewers/mime_query.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The directory part is cut off first, so a dot in a folder name does not count. "Setup.EXE" gives
// "exe", "a.tar.gz" gives "gz"; a name without a dot or ending in one gives "", which matches no
// table entry.
std::string Extension(const std::string& name) {
    const std::string base = BaseName(name);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? std::string() : Lower(base.substr(dot + 1));
}

// A table row. `key` must be in lower case, because it is compared with lowered text; `kind` is a
// catalogue key, to be passed through CatalogueText() before it is shown.
struct Kind {
    const char* key;
    const char* kind;
};

// The kinds of document never handed to an opener, in the catalogue.
constexpr const char* kProgram = CatalogueKey("a program");
constexpr const char* kInstaller = CatalogueKey("an installer");
constexpr const char* kScript = CatalogueKey("a script");
constexpr const char* kDesktopEntry = CatalogueKey("a desktop entry");

// Extensions that run something when opened.
constexpr std::array kRiskyExtensions{
    Kind{"exe", kProgram},   Kind{"com", kProgram},      Kind{"scr", kProgram},
    Kind{"pif", kProgram},   Kind{"cpl", kProgram},      Kind{"jar", kProgram},
    Kind{"jnlp", kProgram},  Kind{"appimage", kProgram}, Kind{"apk", kInstaller},
    Kind{"msi", kInstaller}, Kind{"msp", kInstaller},    Kind{"deb", kInstaller},
    Kind{"rpm", kInstaller}, Kind{"run", kInstaller},    Kind{"flatpak", kInstaller},
    Kind{"bat", kScript},    Kind{"cmd", kScript},       Kind{"sh", kScript},
    Kind{"bash", kScript},   Kind{"csh", kScript},       Kind{"ksh", kScript},
    Kind{"zsh", kScript},    Kind{"py", kScript},        Kind{"pl", kScript},
    Kind{"rb", kScript},     Kind{"ps1", kScript},       Kind{"vbs", kScript},
    Kind{"vbe", kScript},    Kind{"wsf", kScript},       Kind{"hta", kScript},
    Kind{"reg", kScript},    Kind{"lnk", kDesktopEntry}, Kind{"desktop", kDesktopEntry},
};

// MIME types of programs, scripts, installers and desktop entries.
constexpr std::array kRiskyTypes{
    Kind{"application/x-executable", kProgram},
    Kind{"application/x-pie-executable", kProgram},
    Kind{"application/x-sharedlib", kProgram},
    Kind{"application/x-dosexec", kProgram},
    Kind{"application/x-msdownload", kProgram},
    Kind{"application/x-ms-dos-executable", kProgram},
    Kind{"application/x-msdos-program", kProgram},
    Kind{"application/vnd.microsoft.portable-executable", kProgram},
    Kind{"application/x-mach-binary", kProgram},
    Kind{"application/java-archive", kProgram},
    Kind{"application/x-java-archive", kProgram},
    Kind{"application/x-java-jnlp-file", kProgram},
    Kind{"application/x-iso9660-appimage", kProgram},
    Kind{"application/vnd.appimage", kProgram},
    Kind{"application/x-msi", kInstaller},
    Kind{"application/x-ms-installer", kInstaller},
    Kind{"application/vnd.debian.binary-package", kInstaller},
    Kind{"application/x-rpm", kInstaller},
    Kind{"application/vnd.android.package-archive", kInstaller},
    Kind{"application/vnd.flatpak", kInstaller},
    Kind{"application/x-shellscript", kScript},
    Kind{"text/x-shellscript", kScript},
    Kind{"application/x-sh", kScript},
    Kind{"application/x-csh", kScript},
    Kind{"application/x-perl", kScript},
    Kind{"text/x-perl", kScript},
    Kind{"text/x-python", kScript},
    Kind{"text/x-python3", kScript},
    Kind{"application/x-python-code", kScript},
    Kind{"application/x-ruby", kScript},
    Kind{"text/x-ruby", kScript},
    Kind{"application/x-bat", kScript},
    Kind{"text/x-msdos-batch", kScript},
    Kind{"application/x-ms-shortcut", kDesktopEntry},
    Kind{"application/x-desktop", kDesktopEntry},
};

// Null means that the type raises no objection. The table is searched for an exact match first;
// the substring tests after it catch relatives that are not listed, so
// "application/x-foo-executable" counts as a program.
const char* KindOfType(const std::string& type) {
    const std::string lower = Lower(type);
    for (const Kind& k : kRiskyTypes)
        if (lower == k.key)
            return k.kind;
    if (lower.find("executable") != std::string::npos)
        return kProgram;
    // rfind() with position 0 can match only at the start, which makes it a prefix test; the
    // sniffing below uses it in the same way.
    if (lower.find("shellscript") != std::string::npos || lower.rfind("text/x-script", 0) == 0)
        return kScript;
    return nullptr;
}

// The first bytes of the file.
std::string Head(const std::string& path, size_t size) {
    std::string head(size, '\0');
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    ssize_t n;
    do {
        // A read interrupted by a signal is tried again. One read is made, so the result may be
        // shorter than `size`.
        n = read(fd, head.data(), size);
    } while (n < 0 && errno == EINTR);
    close(fd);
    // An empty file or a failed read gives an empty string. No sniff matches that, and the
    // decision is left to the type and the extension.
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return head;
}

// What the bytes themselves show, whatever the MIME database says.
std::string SniffedKind(const std::string& path) {
    // Each search below sees these 4096 bytes at most.
    const std::string head = Head(path, 4096);
    if (head.rfind("MZ", 0) == 0)
        return CatalogueKey("a program (a Windows executable)");
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of "ELF" is one.
    if (head.rfind("\x7f"
                   "ELF",
                   0) == 0)
        return CatalogueKey("a program (an ELF executable)");
    if (head.rfind("#!", 0) == 0)
        return CatalogueKey("a script (it starts with #!)");
    // The NUL bytes of "Install" in UTF-16 are part of what is looked for.
    constexpr std::string_view kInstallUtf16("I\0n\0s\0t\0a\0l\0l", 13);
    // The signature alone is not enough, as the text must occur as well. The explicit length of 13
    // covers seven letters and the six NULs between them; without it the view would end at the
    // first NUL.
    if (head.rfind("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 0) == 0 &&
        head.find(kInstallUtf16) != std::string::npos)
        return CatalogueKey("an installer (a Windows installer package)");
    // Ordinary documents can be ZIP files too, so the signature counts only together with one of
    // these names.
    if (head.rfind("PK\x03\x04", 0) == 0 && (head.find("META-INF/") != std::string::npos ||
                                             head.find("AndroidManifest") != std::string::npos))
        return CatalogueKey("a program (a Java or Android archive)");
    if (head.rfind("!<arch>\ndebian-binary", 0) == 0)
        return CatalogueKey("an installer (a Debian package)");
    // Searched for anywhere in the head, since comments or blank lines may come before this group
    // header.
    if (head.find("[Desktop Entry]") != std::string::npos)
        return kDesktopEntry;
    return "";
}

} // namespace

// Compares the base name exactly, so "/usr/bin/xdg-open" matches as "xdg-open" does. A command
// without arguments names no program and is no opener.
bool IsGenericOpener(const ViewerCommandLine& command) {
    if (command.arguments.empty())
        return false;
    const std::string program = BaseName(command.arguments[0]);
    static const char* const kOpeners[] = {
        "xdg-open",  "gio",       "gvfs-open",   "gnome-open", "kde-open", "kde-open5",
        "kde-open6", "kioclient", "kioclient5",  "exo-open",   "mimeopen", "mimeo",
        "handlr",    "see",       "run-mailcap", "wslview",    "open",     "start"};
    for (const char* opener : kOpeners)
        if (program == opener)
            return true;
    return false;
}

bool IsHtmlType(const std::string& type) {
    const std::string lower = Lower(type);
    return lower == "text/html" || lower == "application/xhtml+xml";
}

// `path` is the file that is read and queried; `name` only adds a second extension to test. On
// each early return `reason` is set and `verdict` keeps the value OpenerCheck starts with.
OpenerCheck CheckForGenericOpener(const std::string& path, const std::string& name) {
    OpenerCheck check;
    if (std::string sniffed = SniffedKind(path); !sniffed.empty()) {
        check.reason = CatalogueFormat("the document is %1", {CatalogueText(sniffed.c_str())});
        return check;
    }
    // No answer about the type counts as an objection, not as leave to open.
    const std::optional<std::string> type = QueryFileType(path);
    if (!type) {
        check.reason = CatalogueText("the desktop could not tell the document's type");
        return check;
    }
    // Stored before the type is judged, so the caller has it with a refusal too.
    check.type = *type;
    if (const char* kind = KindOfType(*type)) {
        check.reason = CatalogueFormat("the document is %1 (%2)", {CatalogueText(kind), *type});
        return check;
    }
    // Both extensions are tested, `name` first, because the two can differ. A `name` of
    // "setup.EXE" is reported as a program with ".exe", whatever `path` ends in.
    for (const std::string& extension : {Extension(name), Extension(path)}) {
        for (const Kind& k : kRiskyExtensions)
            if (extension == k.key) {
                check.reason =
                    CatalogueFormat("the document is %1 (.%2)", {CatalogueText(k.kind), extension});
                return check;
            }
    }
    // Reached with no objection left. A failed query and an empty answer both give NoApplication,
    // without a reason text.
    const std::optional<std::string> application = QueryDefaultApplication(*type);
    check.verdict = application && !application->empty() ? OpenerCheck::Verdict::Open
                                                         : OpenerCheck::Verdict::NoApplication;
    return check;
}

} // namespace corvane
