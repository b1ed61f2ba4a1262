#include "support/process_probe.h"

#include <dirent.h>
#include <fstream>
#include <string>

namespace corvane::test {

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
size_t StatusKiB(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stoul(line.substr(prefix.size())) * 1024;
    }
    return 0;
}

} // namespace

size_t AddressSpaceBytes() {
    return StatusKiB("VmSize");
}

size_t ResidentBytes() {
    return StatusKiB("VmRSS");
}

size_t PeakResidentBytes() {
    return StatusKiB("VmHWM");
}

void ResetPeakResident() {
    // "5" resets the peak resident size to the present one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

int DirectoryEntryCount(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            ++count;
    }
    closedir(dir);
    return count;
}

int OpenDescriptorCount() {
    // The directory stream's own descriptor is counted too.
    return DirectoryEntryCount("/proc/self/fd") - 1;
}

int ChildProcessCount() {
    // Every task of the process lists its children; threads have none.
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (dirent* task = readdir(tasks)) {
        const std::string name = task->d_name;
        if (name == "." || name == "..")
            continue;
        std::ifstream children("/proc/self/task/" + name + "/children");
        std::string pid;
        while (children >> pid)
            ++count;
    }
    closedir(tasks);
    return count;
}

} // namespace corvane::test
