// A data pack opened from disk, as the game opens its packs: the file's reader must accept or
// refuse exactly as for the same bytes held in memory, with the same problem, the same entries
// and the same data for every entry.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/WorkFolder.h"
#include "platform/Files.h"
#include "platform/Pack.h"

namespace {

bool SameEntry(const PackEntry& a, const PackEntry& b) {
    return a.name == b.name && a.dataOffset == b.dataOffset && a.nextRecordOffset == b.nextRecordOffset &&
           a.unpackedSize == b.unpackedSize && a.storedSize == b.storedSize && a.refused == b.refused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterNewWorkFolder();
    WriteInputFile("fuzz.dat", data, size);

    Pack disk;
    Pack memory;
    const bool opened = disk.Open("fuzz.dat");
    if (memory.OpenBytes("fuzz.dat", std::vector<uint8_t>(data, data + size)) != opened) std::abort();
    if (disk.Problem() != memory.Problem()) std::abort();
    if (!opened) {
        if (!disk.Entries().empty()) std::abort();
        return 0;
    }
    if (disk.Entries().size() != memory.Entries().size()) std::abort();
    for (size_t i = 0; i < disk.Entries().size(); ++i) {
        const PackEntry& entry = disk.Entries()[i];
        if (!SameEntry(entry, memory.Entries()[i])) std::abort();
        uint8_t* fromDisk = disk.ReadEntry(entry);
        uint8_t* fromMemory = memory.ReadEntry(memory.Entries()[i]);
        if ((fromDisk == nullptr) != (fromMemory == nullptr)) std::abort();
        if (fromDisk && std::memcmp(fromDisk, fromMemory, static_cast<size_t>(entry.unpackedSize) + 2) != 0)
            std::abort();
        Files::Release(fromDisk);
        Files::Release(fromMemory);
    }
    return 0;
}
