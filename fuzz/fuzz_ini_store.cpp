// The private profile store on any file: every section and key the file
// names is read; a write must read back and leave every other section as
// it was.
#include "fuzz_support.h"

#include "platform/ini_store.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The names of the lines that open sections, by the store's own rule: a
// line whose first non-blank is "[", the name trimmed up to the first "]".
std::vector<std::string> SectionNames(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string> names;
    // A UTF-8 byte-order mark before the first line is no part of it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        while (!line.empty() && blank(line.front()))
            line.remove_prefix(1);
        size_t close = line.find(']');
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos) {
            std::string_view name = line.substr(1, close - 1);
            while (!name.empty() && blank(name.front()))
                name.remove_prefix(1);
            while (!name.empty() && blank(name.back()))
                name.remove_suffix(1);
            names.emplace_back(name);
        }
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UseScratchHome();
    return 0;
}

// Byte 0 picks the section written to (low bits), whether a key it holds
// is written (bit 3 clear) and which (bits 6-7), and the kind of write
// (bits 4-5); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string path = ScratchDirectory() + "/fuzz.ini";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!WriteFile(path, text))
        Fail("cannot write the scratch file");

    const std::vector<std::string> sections = SectionNames(text);
    std::map<std::string, std::vector<std::string>> before;
    std::map<std::string, int> occurrences;
    for (const std::string& section : sections)
        ++occurrences[Lower(section)];
    // Every lookup reads the whole file again: a few sections and keys do.
    for (size_t i = 0; i < sections.size() && i < 8; ++i) {
        const std::string& section = sections[i];
        const std::vector<std::string> keys = GetProfileKeys(path, section);
        before.emplace(Lower(section), keys);
        for (size_t k = 0; k < keys.size() && k < 4; ++k) {
            const std::string& key = keys[k];
            const std::string value = GetProfileString(path, section, key, "");
            Check(value.size() <= 254, "value longer than the buffer");
            Consume(value);
            Consume(static_cast<long long>(GetProfileInt(path, section, key, -1)));
        }
    }

    const std::string section = sections.empty()
                                    ? std::string("Fuzz")
                                    : sections[data[0] % std::min<size_t>(sections.size(), 8)];
    // A key the section already holds, when it holds one (bit 3 clear), so
    // that rewriting and deleting keys of the file run; else a new one.
    const auto known = before.find(Lower(section));
    const bool existing = !(data[0] & 8) && known != before.end() && !known->second.empty();
    const std::string key =
        existing ? known->second[(data[0] >> 6) % known->second.size()] : std::string("FuzzKey");
    // The other keys of the section and their values, to compare after.
    std::vector<std::pair<std::string, std::string>> others;
    if (known != before.end())
        for (size_t k = 0; k < known->second.size() && others.size() < 4; ++k)
            if (Lower(known->second[k]) != Lower(key))
                others.emplace_back(known->second[k],
                                    GetProfileString(path, section, known->second[k], "missing"));
    const std::string value = "value" + std::to_string(data[0]);
    const int mode = (data[0] >> 4) % 3;
    bool ok = false;
    if (mode == 0)
        ok = WriteProfileString(path, section, key, value);
    else if (mode == 1)
        ok = WriteProfileString(path, section, key, std::nullopt);
    else
        ok = WriteProfileString(path, section, std::nullopt, std::nullopt);
    Check(ok, "write failed");

    if (mode == 0)
        Check(GetProfileString(path, section, key, "missing") == value, "written value not read");
    else if (mode == 1)
        Check(GetProfileString(path, section, key, "missing") == "missing", "deleted key read");
    else if (occurrences[Lower(section)] <= 1)
        // A later section of the same name would be found next.
        Check(GetProfileKeys(path, section).empty(), "deleted section still has keys");
    if (mode != 2 && occurrences[Lower(section)] <= 1)
        for (const auto& [other, kept] : others)
            Check(GetProfileString(path, section, other, "missing") == kept,
                  "another key of the section changed");
    for (const auto& [name, keys] : before) {
        if (name == Lower(section))
            continue;
        // Only the first section of a name is ever read or written.
        Check(GetProfileKeys(path, name) == keys, "another section changed");
    }
    return 0;
}
