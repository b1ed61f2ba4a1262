// The settings record, loaded from CORVANE.INI.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

inline constexpr const char* kIniName = "CORVANE.INI";

// NetworkFlags
inline constexpr uint16_t NetUseVendor = 1;
inline constexpr uint16_t NetUseDns = 2;

// FetchAttributes bits
inline constexpr uint16_t AttrPrefetch = 1;
inline constexpr uint16_t AttrPrefetchRefetch = 2;
inline constexpr uint16_t AttrNoPrefetch = 4;
inline constexpr uint16_t AttrProcessAsk = 8;
inline constexpr uint16_t AttrAskFilesBinary = 16;
inline constexpr uint16_t AttrAskFilesText = 32;

inline constexpr uint32_t kDefaultMenuCacheEntries = 4000000;
inline constexpr uint64_t kDefaultMaxDocumentSize = uint64_t{4} << 30;

class CGopherSetup {
public:
    // Loads every field from CORVANE.INI (LoadSettings).
    CGopherSetup();

    void LoadSettings();

    std::string GopherServer;
    uint16_t GopherPort = 70;
    std::string TopTitle;
    std::string GopherSelector;
    uint16_t FetchAttributes = 34;
    // Seconds, as the file holds them, so that the set-up dialog shows and
    // takes back the stored value. The menu cache takes it as a 16-bit
    // signed number widened with its sign (MenuCache::SetRetention).
    int32_t MenuRetain = 600;
    // The entries the menu cache holds at most, all menus together; 0 sets
    // no bound.
    uint32_t MenuCacheEntries = kDefaultMenuCacheEntries;
    std::string InitialBookMarks;
    uint16_t NetworkFlags = NetUseVendor;
    // The largest document a transfer keeps, in bytes; 0 sets no limit.
    uint64_t MaxDocumentSize = kDefaultMaxDocumentSize;
    std::string WindowsDir;
    std::string TmpDir;
    std::string ResolvPath;
    uint16_t CopyMode = 0;
    // A plain gopher:// server is tried over TLS first.
    bool PreferTls = false;
};

// Full path of a file in the settings directory ("CORVANE.INI", "RESOLV.CF").
std::string SettingsFilePath(const std::string& name);

// The path of CORVANE.INI; on first use, when the file is missing, the shipped
// default is copied there.
std::string IniPath();

// Creates CORVANE.INI from the shipped default when it is missing.
void EnsureDefaultIni();

bool ReadWindowPosition(int& left, int& top, int& right, int& bottom);
void WriteWindowPosition(int left, int top, int right, int bottom);

} // namespace corvane
