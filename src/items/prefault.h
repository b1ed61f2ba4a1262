// Large item storage is made present in one call instead of a page fault
// for every 4 KiB a large listing fills.
#pragma once

#include <cstddef>

namespace corvane {

// Asks the kernel to make the whole pages inside [bytes, bytes + size)
// present and writable; a hint only, nothing happens where it is refused.
void Prefault(void* bytes, size_t size);

} // namespace corvane
