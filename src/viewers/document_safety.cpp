#include "viewers/document_safety.h"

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

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Extension(const std::string& name) {
    const std::string base = BaseName(name);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? std::string() : Lower(base.substr(dot + 1));
}

struct Kind {
    const char* key;
    const char* kind;
};

// Extensions that run something when opened.
constexpr std::array kRiskyExtensions{
    Kind{"exe", "a program"},    Kind{"com", "a program"},       Kind{"scr", "a program"},
    Kind{"pif", "a program"},    Kind{"cpl", "a program"},       Kind{"jar", "a program"},
    Kind{"jnlp", "a program"},   Kind{"appimage", "a program"},  Kind{"apk", "an installer"},
    Kind{"msi", "an installer"}, Kind{"msp", "an installer"},    Kind{"deb", "an installer"},
    Kind{"rpm", "an installer"}, Kind{"run", "an installer"},    Kind{"flatpak", "an installer"},
    Kind{"bat", "a script"},     Kind{"cmd", "a script"},        Kind{"sh", "a script"},
    Kind{"bash", "a script"},    Kind{"csh", "a script"},        Kind{"ksh", "a script"},
    Kind{"zsh", "a script"},     Kind{"py", "a script"},         Kind{"pl", "a script"},
    Kind{"rb", "a script"},      Kind{"ps1", "a script"},        Kind{"vbs", "a script"},
    Kind{"vbe", "a script"},     Kind{"wsf", "a script"},        Kind{"hta", "a script"},
    Kind{"reg", "a script"},     Kind{"lnk", "a desktop entry"}, Kind{"desktop", "a desktop entry"},
};

// MIME types of programs, scripts, installers and desktop entries.
constexpr std::array kRiskyTypes{
    Kind{"application/x-executable", "a program"},
    Kind{"application/x-pie-executable", "a program"},
    Kind{"application/x-sharedlib", "a program"},
    Kind{"application/x-dosexec", "a program"},
    Kind{"application/x-msdownload", "a program"},
    Kind{"application/x-ms-dos-executable", "a program"},
    Kind{"application/x-msdos-program", "a program"},
    Kind{"application/vnd.microsoft.portable-executable", "a program"},
    Kind{"application/x-mach-binary", "a program"},
    Kind{"application/java-archive", "a program"},
    Kind{"application/x-java-archive", "a program"},
    Kind{"application/x-java-jnlp-file", "a program"},
    Kind{"application/x-iso9660-appimage", "a program"},
    Kind{"application/vnd.appimage", "a program"},
    Kind{"application/x-msi", "an installer"},
    Kind{"application/x-ms-installer", "an installer"},
    Kind{"application/vnd.debian.binary-package", "an installer"},
    Kind{"application/x-rpm", "an installer"},
    Kind{"application/vnd.android.package-archive", "an installer"},
    Kind{"application/vnd.flatpak", "an installer"},
    Kind{"application/x-shellscript", "a script"},
    Kind{"text/x-shellscript", "a script"},
    Kind{"application/x-sh", "a script"},
    Kind{"application/x-csh", "a script"},
    Kind{"application/x-perl", "a script"},
    Kind{"text/x-perl", "a script"},
    Kind{"text/x-python", "a script"},
    Kind{"text/x-python3", "a script"},
    Kind{"application/x-python-code", "a script"},
    Kind{"application/x-ruby", "a script"},
    Kind{"text/x-ruby", "a script"},
    Kind{"application/x-bat", "a script"},
    Kind{"text/x-msdos-batch", "a script"},
    Kind{"application/x-ms-shortcut", "a desktop entry"},
    Kind{"application/x-desktop", "a desktop entry"},
};

const char* KindOfType(const std::string& type) {
    const std::string lower = Lower(type);
    for (const Kind& k : kRiskyTypes)
        if (lower == k.key)
            return k.kind;
    if (lower.find("executable") != std::string::npos)
        return "a program";
    if (lower.find("shellscript") != std::string::npos || lower.rfind("text/x-script", 0) == 0)
        return "a script";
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
        n = read(fd, head.data(), size);
    } while (n < 0 && errno == EINTR);
    close(fd);
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return head;
}

// What the bytes themselves show, whatever the MIME database says.
std::string SniffedKind(const std::string& path) {
    const std::string head = Head(path, 4096);
    if (head.rfind("MZ", 0) == 0)
        return "a program (a Windows executable)";
    if (head.rfind("\x7f"
                   "ELF",
                   0) == 0)
        return "a program (an ELF executable)";
    if (head.rfind("#!", 0) == 0)
        return "a script (it starts with #!)";
    // The NUL bytes of "Install" in UTF-16 are part of what is looked for.
    constexpr std::string_view kInstallUtf16("I\0n\0s\0t\0a\0l\0l", 13);
    if (head.rfind("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 0) == 0 &&
        head.find(kInstallUtf16) != std::string::npos)
        return "an installer (a Windows installer package)";
    if (head.rfind("PK\x03\x04", 0) == 0 && (head.find("META-INF/") != std::string::npos ||
                                             head.find("AndroidManifest") != std::string::npos))
        return "a program (a Java or Android archive)";
    if (head.rfind("!<arch>\ndebian-binary", 0) == 0)
        return "an installer (a Debian package)";
    if (head.find("[Desktop Entry]") != std::string::npos)
        return "a desktop entry";
    return "";
}

} // namespace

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

OpenerCheck CheckForGenericOpener(const std::string& path, const std::string& name) {
    OpenerCheck check;
    if (std::string sniffed = SniffedKind(path); !sniffed.empty()) {
        check.reason = "the document is " + sniffed;
        return check;
    }
    const std::optional<std::string> type = QueryFileType(path);
    if (!type) {
        check.reason = "the desktop could not tell the document's type";
        return check;
    }
    check.type = *type;
    if (const char* kind = KindOfType(*type)) {
        check.reason = "the document is " + std::string(kind) + " (" + *type + ")";
        return check;
    }
    for (const std::string& extension : {Extension(name), Extension(path)}) {
        for (const Kind& k : kRiskyExtensions)
            if (extension == k.key) {
                check.reason = "the document is " + std::string(k.kind) + " (." + extension + ")";
                return check;
            }
    }
    const std::optional<std::string> application = QueryDefaultApplication(*type);
    check.verdict = application && !application->empty() ? OpenerCheck::Verdict::Open
                                                         : OpenerCheck::Verdict::NoApplication;
    return check;
}

} // namespace corvane
