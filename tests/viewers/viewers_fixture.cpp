#include "viewers_fixture.h"

#include "viewers/launched_viewers.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>

namespace corvane::test {

std::vector<std::string> ReadRecord(const std::string& path) {
    std::vector<std::string> fields;
    if (!FileExists(path))
        return fields;
    const std::string data = ReadFile(path);
    size_t start = 0;
    while (start < data.size()) {
        size_t nul = data.find('\0', start);
        if (nul == std::string::npos)
            nul = data.size();
        fields.push_back(data.substr(start, nul - start));
        start = nul + 1;
    }
    return fields;
}

std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int SweepAfterGrace() {
    return CleanUpViewers(ViewerClock::now() + kTempFileGrace);
}

ViewersTest::ViewersTest() {
    record = home.File("record");
    tmpDir = home.File("tmp");
    setenv("CORVANE_TEST_RECORD", record.c_str(), 1);
    setenv("CORVANE_TEST_GATE", home.File("gate").c_str(), 1);
}

ViewersTest::~ViewersTest() {
    home.Write("gate", "");
    WaitForLaunchedViewers();
    SweepAfterGrace();
    unsetenv("CORVANE_TEST_RECORD");
    unsetenv("CORVANE_TEST_GATE");
}

} // namespace corvane::test
