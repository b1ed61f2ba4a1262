// Private profile files: sections of key=value lines, names matched without
// regard to case, every write replacing the file atomically. A UTF-8
// byte-order mark before the first line is skipped and written back. A file
// that exists but cannot be read whole reads as empty, is never written
// over, and the user is told so once.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// The value of `key` in `section`, or `defaultValue` when the file, the
// section or the key is missing. At most `bufferSize` - 1 characters survive.
std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             size_t bufferSize = 255);

// The decimal value of `key` (leading blanks, sign, digits; "70a" is 70, a
// value without digits 0), or `defaultValue` when the key is missing.
int GetProfileInt(const std::string& path, const std::string& section, const std::string& key,
                  int defaultValue);

// Writes `value` for `key`; no value deletes the key, no key deletes the whole
// section. Other lines and comments are kept. False when the file could not
// be written or not read whole (the old file is then unchanged).
bool WriteProfileString(const std::string& path, const std::string& section,
                        const std::optional<std::string>& key,
                        const std::optional<std::string>& value);

// Deletes the section and writes `entries` as a new one at the end of the
// file, in one write and in their order (a name repeated without regard to
// case is written once, first value kept); no entries only delete it.
// False as for WriteProfileString.
bool WriteProfileSection(const std::string& path, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& entries);

// The keys of `section` in file order, as many as fit a buffer of `budget`
// bytes holding each name with its terminator and a final terminator.
std::vector<std::string> GetProfileKeys(const std::string& path, const std::string& section,
                                        size_t budget = 2048);

} // namespace corvane
