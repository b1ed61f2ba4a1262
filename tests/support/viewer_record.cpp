/*
 * Splits a file of NUL-ended fields into strings, keeping empty ones.
 */
#include "support/viewer_record.h"

#include "support/temp_home.h"

namespace corvane::test {

std::vector<std::string> ReadRecord(const std::string& path) {
    std::vector<std::string> fields;
    const std::string data = ReadFile(path);
    size_t start = 0;
    while (start < data.size()) {
        size_t nul = data.find('\0', start);
        // A last field without its NUL runs to the end: "a\0b" gives "a" and "b".
        if (nul == std::string::npos)
            nul = data.size();
        fields.push_back(data.substr(start, nul - start));
        start = nul + 1;
    }
    return fields;
}

} // namespace corvane::test
