#include "config/gopher_setup.h"

#include "platform/decimal.h"
#include "platform/file_replace.h"
#include "platform/ini_store.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace corvane {

// Defined elsewhere; the size comes separately because sizeof cannot be applied to an array of
// unknown bound.
extern const unsigned char EmbeddedDefaultIni[];
extern const std::size_t EmbeddedDefaultIniSize;

namespace {

// Never the current directory: a CORVANE.INI lying where the program was
// started must not choose the programs it runs. Without a settings
// directory the paths are empty and name no file.
std::string SettingsDirectory() {
    return WindowsDirectory();
}

bool IsYes(const std::string& value) {
    // Case is ignored, and any value other than "yes" counts as no.
    return strcasecmp(value.c_str(), "yes") == 0;
}

} // namespace

std::string SettingsFilePath(const std::string& name) {
    const std::string dir = SettingsDirectory();
    // An empty directory must give an empty path, since joining would produce a name outside the
    // settings directory.
    return dir.empty() ? std::string() : JoinPath(dir, name);
}

void EnsureDefaultIni() {
    const std::string path = SettingsFilePath(kIniName);
    struct stat st {};
    // Only ENOENT proves the file is missing; another stat error, such as denied access, leaves
    // everything alone.
    if (path.empty() || stat(path.c_str(), &st) == 0 || errno != ENOENT)
        return; // a file that is there, or may be, is never written over
    ReplaceFile(
        path,
        std::string(reinterpret_cast<const char*>(EmbeddedDefaultIni), EmbeddedDefaultIniSize),
        0600);
}

std::string IniPath() {
    EnsureDefaultIni();
    return SettingsFilePath(kIniName);
}

CGopherSetup::CGopherSetup() {
    LoadSettings();
}

void CGopherSetup::LoadSettings() {
    WindowsDir = WindowsDirectory();
    ResolvPath = SettingsFilePath("RESOLV.CF");
    const std::string ini = IniPath();

    GopherServer =
        GetProfileString(ini, "InitialConnection", "GopherServer", CORVANE_DEFAULT_SERVER_HOST);
    GopherPort = static_cast<uint16_t>(GetProfileInt(ini, "InitialConnection", "GopherPort", 70));
    GopherSelector = GetProfileString(ini, "InitialConnection", "GopherSelector", "");
    TopTitle = GetProfileString(ini, "InitialConnection", "TopTitle", "Top Level Menu");
    TmpDir = GetProfileString(ini, "files", "TmpDir", DefaultTempDirectory());
    FetchAttributes =
        static_cast<uint16_t>(GetProfileInt(ini, "InitialConnection", "FetchAttributes", 34));
    MenuRetain = GetProfileInt(ini, "Menus", "MenuRetain", 600);
    // A limit that does not read as one keeps the default: a slip of the
    // pen must not lift it.
    const std::optional<uint64_t> cacheEntries =
        ParseCount(GetProfileString(ini, "Menus", "MenuCacheEntries", ""));
    MenuCacheEntries = cacheEntries && *cacheEntries <= UINT32_MAX
                           ? static_cast<uint32_t>(*cacheEntries)
                           : kDefaultMenuCacheEntries;
    InitialBookMarks = GetProfileString(ini, "Menus", "InitialBookMarks", "");
    NetworkFlags = 0;
    if (IsYes(GetProfileString(ini, "Network", "UseVendor", "yes")))
        NetworkFlags |= NetUseVendor;
    if (IsYes(GetProfileString(ini, "Network", "UseDNS", "no")))
        NetworkFlags |= NetUseDns;
    MaxDocumentSize = ParseByteSize(GetProfileString(ini, "Network", "MaxDocumentSize", ""))
                          .value_or(kDefaultMaxDocumentSize);
    PreferTls = IsYes(GetProfileString(ini, "Network", "PreferTLS", "no"));
    CopyMode = 0;
}

bool ReadWindowPosition(int& left, int& top, int& right, int& bottom) {
    const std::string ini = IniPath();
    left = GetProfileInt(ini, "Position", "Left", -1);
    top = GetProfileInt(ini, "Position", "Top", -1);
    right = GetProfileInt(ini, "Position", "Right", -1);
    bottom = GetProfileInt(ini, "Position", "Bottom", -1);
    // -1 stands for a missing key, so one absent edge rejects the whole position, and so does an
    // edge really stored as -1.
    return left != -1 && top != -1 && right != -1 && bottom != -1;
}

void WriteWindowPosition(int left, int top, int right, int bottom) {
    const std::string ini = IniPath();
    WriteProfileString(ini, "Position", "Left", std::to_string(left));
    WriteProfileString(ini, "Position", "Top", std::to_string(top));
    WriteProfileString(ini, "Position", "Right", std::to_string(right));
    WriteProfileString(ini, "Position", "Bottom", std::to_string(bottom));
}

} // namespace corvane
