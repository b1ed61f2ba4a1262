// Where Corvane keeps its files on this system.
#pragma once

#include <string>

namespace corvane {

// The settings directory: $CORVANE_HOME, else $XDG_CONFIG_HOME/corvane, else
// ~/.config/corvane, created (0700) when missing. Empty when none can be had;
// never the current directory. An XDG_CONFIG_HOME or XDG_CACHE_HOME that is
// not an absolute path is ignored.
std::string WindowsDirectory();
// The directory WindowsDirectory tries, whether or not it exists ("" when
// there is no home directory either).
std::string SettingsDirectoryCandidate();

// $HOME, else the account's home directory from the password database.
std::string HomeDirectory();

// Where documents are saved by default: the desktop's download directory
// (XDG user dirs), else ~/Downloads, else the home directory; "" when none
// of these exists.
std::string DownloadDirectory();

// The directory for temporary documents when TmpDir names none:
// $XDG_CACHE_HOME/corvane, else ~/.cache/corvane.
std::string DefaultTempDirectory();

// Where lasting data goes: $XDG_DATA_HOME/corvane, else
// ~/.local/share/corvane ("" without a home directory).
std::string DataDirectory();

// Creates `path` and its parents with mode 0700 where missing.
bool MakeDirectories(const std::string& path);

// Joins a directory and a name with one "/".
std::string JoinPath(const std::string& directory, const std::string& name);

} // namespace corvane
