#include "platform/ini_store.h"

#include "platform/catalogue.h"
#include "platform/decimal.h"
#include "platform/desktop.h"
#include "platform/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace corvane {

namespace {

struct Line {
    std::string text;   // without its line end
    std::string ending; // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line>::iterator LineAt(std::vector<Line>& lines, size_t index) {
    return lines.begin() + static_cast<std::ptrdiff_t>(index);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct IniText {
    bool readable = true;       // false: the file exists but could not be read whole
    bool byteOrderMark = false; // kept when the file is written back
    std::vector<Line> lines;
};

bool IsMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

std::vector<Line> SplitLines(std::string_view data) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        Line line;
        if (lf == std::string::npos) {
            line.text = data.substr(start);
            start = data.size();
        } else {
            line.text = data.substr(start, lf - start);
            line.ending = "\n";
            start = lf + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = line.ending.empty() ? "\r" : "\r\n";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Said once per file and run: its settings are not used, and it is not
// written over until it can be read again. The settings are first read
// before the window has a desktop to show the box; the box then comes with
// the first read once there is one.
void TellUnreadable(const std::string& path) {
    static std::set<std::string> shown, printed;
    std::set<std::string>& told = GetDesktop() ? shown : printed;
    if (told.insert(path).second)
        ShowSorry(CatalogueFormat(
            "Could not read file: %1\nIts settings are not used, and changes are not saved to it.",
            {path}));
}

IniText ParseFile(const std::string& path, bool exists) {
    IniText text;
    std::string data;
    const FileRead result = exists ? ReadWholeFile(path, data) : FileRead::Unreadable;
    if (result == FileRead::Missing)
        return text;
    if (result == FileRead::Unreadable) {
        text.readable = false;
        TellUnreadable(path);
        return text;
    }
    std::string_view view(data);
    if (view.starts_with(kByteOrderMark)) {
        text.byteOrderMark = true;
        view.remove_prefix(kByteOrderMark.size());
    }
    text.lines = SplitLines(view);
    return text;
}

// The last file parsed, kept while the file is unchanged. A file changed
// within the last seconds is parsed afresh every time: its time stamp is
// too coarse to tell two quick writes of the same size apart.
struct ParsedFile {
    std::string path;
    struct stat identity {};
    IniText text;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

const IniText& ReadText(const std::string& path) {
    static ParsedFile cached;
    static IniText scratch;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        cached.path.clear();
        // A file that may exist behind a directory we cannot search is not missing.
        scratch = IsMissing(errno) ? IniText{} : ParseFile(path, false);
        return scratch;
    }
    if (cached.path == path && SameFile(cached.identity, st))
        return cached.text;
    cached.path.clear();
    cached.text = ParseFile(path, true);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (cached.text.readable && st.st_mtim.tv_sec + 2 < now.tv_sec) {
        cached.path = path;
        cached.identity = st;
    }
    return cached.text;
}

const std::vector<Line>& ReadLines(const std::string& path) {
    return ReadText(path).lines;
}

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// The section name when the line opens a section.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view t = Trim(line);
    return !t.empty() && t.front() == ';';
}

// Key and value of a key line.
std::optional<std::pair<std::string_view, std::string_view>> KeyLine(std::string_view line) {
    if (IsComment(line))
        return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return std::make_pair(key, Trim(line.substr(eq + 1)));
}

// [begin, end) of the lines of the first section called `section`
// (begin is the header line), or nothing.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines,
                                                     const std::string& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i].text);
        if (!name || !SameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text))
            ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

std::optional<std::string> FindValue(const std::string& path, const std::string& section,
                                     const std::string& key) {
    const std::vector<Line>& lines = ReadLines(path);
    auto range = FindSection(lines, section);
    if (!range)
        return std::nullopt;
    for (size_t i = range->first + 1; i < range->second; ++i) {
        auto kv = KeyLine(lines[i].text);
        if (kv && SameName(kv->first, key))
            return std::string(kv->second);
    }
    return std::nullopt;
}

// A last line may end in a bare CR, which is no line end for the lines
// that follow it.
bool EndsLine(const Line& line) {
    return line.ending.find('\n') != std::string::npos;
}

std::string PreferredEnding(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (EndsLine(line))
            return line.ending;
    return "\n";
}

// A copy of a file's lines to change and write back, with the line end new
// lines take and where `section` stands.
struct IniEdit {
    bool byteOrderMark = false;
    std::vector<Line> lines;
    std::string ending;
    std::optional<std::pair<size_t, size_t>> section;
};

// Nothing when the file exists but cannot be read (a missing one is empty).
std::optional<IniEdit> StartEdit(const std::string& path, const std::string& section) {
    const IniText& text = ReadText(path);
    if (!text.readable)
        return std::nullopt;
    IniEdit edit{text.byteOrderMark, text.lines, PreferredEnding(text.lines), {}};
    edit.section = FindSection(edit.lines, section);
    return edit;
}

bool WriteLines(const std::string& path, const IniEdit& edit) {
    std::string contents(edit.byteOrderMark ? kByteOrderMark : std::string_view());
    for (const Line& line : edit.lines)
        contents += line.text + line.ending;
    return ReplaceFile(path, contents, 0600);
}

} // namespace

std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& defaultValue,
                             size_t bufferSize) {
    std::string value = FindValue(path, section, key).value_or(defaultValue);
    size_t limit = bufferSize > 0 ? bufferSize - 1 : 0;
    if (value.size() > limit)
        value.resize(limit);
    return value;
}

int GetProfileInt(const std::string& path, const std::string& section, const std::string& key,
                  int defaultValue) {
    auto value = FindValue(path, section, key);
    if (!value)
        return defaultValue;
    return ParseDecimal(*value);
}

bool WriteProfileString(const std::string& path, const std::string& section,
                        const std::optional<std::string>& key,
                        const std::optional<std::string>& value) {
    std::optional<IniEdit> edit = StartEdit(path, section);
    if (!edit)
        return false;
    auto& [byteOrderMark, lines, ending, range] = *edit;

    if (!key) {
        if (!range)
            return true;
        lines.erase(LineAt(lines, range->first), LineAt(lines, range->second));
    } else if (!range) {
        if (!value)
            return true;
        if (!lines.empty() && !EndsLine(lines.back()))
            lines.back().ending = ending;
        lines.push_back({"[" + section + "]", ending});
        lines.push_back({*key + "=" + *value, ending});
    } else {
        size_t found = range->second;
        size_t lastKey = range->first;
        for (size_t i = range->first + 1; i < range->second; ++i) {
            auto kv = KeyLine(lines[i].text);
            if (!kv)
                continue;
            lastKey = i;
            if (found == range->second && SameName(kv->first, *key))
                found = i;
        }
        if (found != range->second && !value) {
            // Every line of the key goes: a later one would be read next.
            for (size_t i = range->second; i-- > found;) {
                auto kv = KeyLine(lines[i].text);
                if (kv && SameName(kv->first, *key))
                    lines.erase(LineAt(lines, i));
            }
        } else if (found != range->second) {
            lines[found].text = std::string(KeyLine(lines[found].text)->first) + "=" + *value;
        } else if (value) {
            if (!EndsLine(lines[lastKey]))
                lines[lastKey].ending = ending;
            lines.insert(LineAt(lines, lastKey + 1), Line{*key + "=" + *value, ending});
        } else {
            return true;
        }
    }

    return WriteLines(path, *edit);
}

bool WriteProfileSection(const std::string& path, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    std::optional<IniEdit> edit = StartEdit(path, section);
    if (!edit)
        return false;
    auto& [byteOrderMark, lines, ending, range] = *edit;
    if (!range && entries.empty())
        return true;

    std::vector<Line> replacement;
    replacement.push_back(Line{"[" + section + "]", ending});
    std::vector<std::string_view> written;
    for (const auto& entry : entries) {
        const std::string& key = entry.first;
        const std::string& value = entry.second;
        auto same = [&key](std::string_view name) { return SameName(name, key); };
        if (key.empty() || std::any_of(written.begin(), written.end(), same))
            continue;
        written.push_back(key);
        std::string text = key;
        text += '=';
        text += value;
        replacement.push_back({std::move(text), ending});
    }
    if (entries.empty())
        replacement.clear();

    // As a delete of the section and a write of each key: the section
    // moves to the end of the file.
    if (range)
        lines.erase(LineAt(lines, range->first), LineAt(lines, range->second));
    if (!lines.empty() && !EndsLine(lines.back()) && !replacement.empty())
        lines.back().ending = ending;
    lines.insert(lines.end(), replacement.begin(), replacement.end());
    return WriteLines(path, *edit);
}

std::vector<std::string> GetProfileKeys(const std::string& path, const std::string& section,
                                        size_t budget) {
    std::vector<std::string> keys;
    const std::vector<Line>& lines = ReadLines(path);
    auto range = FindSection(lines, section);
    if (!range || budget == 0)
        return keys;
    size_t used = 1; // the final terminator
    for (size_t i = range->first + 1; i < range->second; ++i) {
        auto kv = KeyLine(lines[i].text);
        if (!kv)
            continue;
        if (used + kv->first.size() + 1 > budget)
            break;
        used += kv->first.size() + 1;
        keys.emplace_back(kv->first);
    }
    return keys;
}

} // namespace corvane
