#include <malloc.h>

#include "host/Memory.h"

namespace host {

void KeepFreedLargeBlocks() {
    // A block of at least the mapping threshold that the heap's free room cannot hold is mapped
    // from the system on its own and unmapped when freed; a smaller one grows the heap and stays
    // in it when freed. Setting the threshold also stops the allocator from moving it by itself.
    // 32 MiB is the largest it takes on a 64-bit system. The game's own scenes (800 x 600, under
    // 2 MB a 32-bit surface) stay far below it, but a scene may be up to 4096 x 4096 pixels: its
    // canvas and layer images, 64 MiB each, are still mapped for themselves and unmapped when
    // freed, so each scene change pays for them anew. The heap's top is given back to the system
    // only when more than 256 MiB of it is free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace host
