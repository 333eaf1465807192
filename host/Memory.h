#pragma once
// How the process's heap treats large blocks.

namespace host {

// Every scene change frees and asks again for blocks of a few megabytes (layer surfaces, the
// canvas, decoded pictures). By default each such block is mapped fresh from the system and
// returned to it when freed, so each new one pays a page fault and a zeroing per page. After this
// call they are served from the heap and kept there when freed, so the next of the same size
// comes back without either; the process keeps what it needed at its peak.
void KeepFreedLargeBlocks();

}  // namespace host
