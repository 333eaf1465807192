// The program's entry on Linux.
#include <cstdio>

#include "host/InstanceLock.h"

int main() {
    // Only one copy runs at a time; a second start quits at once.
    if (!host::AcquireInstanceLock("Kestrune running")) return 0;
    std::fputs("morvessa: the game is not assembled yet\n", stderr);
    return 0;
}
