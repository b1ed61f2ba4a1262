// What this test process holds: address space, resident memory and its
// peak, open file descriptors, children, files in a directory.
#pragma once

#include <cstddef>
#include <string>

namespace corvane::test {

// Address space mapped now, in bytes (VmSize).
size_t AddressSpaceBytes();
// Resident set size now, in bytes (VmRSS).
size_t ResidentBytes();
// The peak resident set size since the last ResetPeakResident (VmHWM).
size_t PeakResidentBytes();
// Starts a new peak at the present size.
void ResetPeakResident();

// Open file descriptors of the process.
int OpenDescriptorCount();
// Children of the process, reaped or not (zombies count).
int ChildProcessCount();
// Entries of a directory ("." and ".." left out); -1 when it cannot be read.
int DirectoryEntryCount(const std::string& path);

// True in a build with AddressSanitizer, whose redzones and quarantine make
// memory figures several times larger.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

} // namespace corvane::test
