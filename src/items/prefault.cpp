/*
 * Asks the kernel to fault in the whole pages of a range ahead of use where MADV_POPULATE_WRITE
 * exists; elsewhere it does nothing.
 */
#include "items/prefault.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace corvane {

void Prefault(void* bytes, size_t size) {
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // With 4 KiB pages, 0x2000 bytes at 0x1100 give begin 0x2000 and end 0x3000: one page.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)size;
#endif
}

} // namespace corvane
