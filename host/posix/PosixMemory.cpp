#include <malloc.h>

#include "host/Memory.h"

namespace host {

void KeepFreedLargeBlocks() {
    // 32 MB is the largest threshold the allocator takes on a 64-bit system; no block the program
    // makes is larger. The heap's top is given back only past 256 MB free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace host
