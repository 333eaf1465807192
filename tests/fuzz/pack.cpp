// Opening a data pack and reading every entry: whatever the bytes, no read leaves the pack, every
// returned buffer holds its unpacked size and two zero bytes, and refused names are never read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Pack pack;
    if (!pack.OpenBytes("fuzz.dat", std::vector<uint8_t>(data, data + size))) {
        if (!pack.Entries().empty()) std::abort();
        return 0;
    }
    for (const auto& entry : pack.Entries()) {
        uint8_t* bytes = pack.ReadEntry(entry);
        if (bytes && (entry.refused || bytes[entry.unpackedSize] != 0 || bytes[entry.unpackedSize + 1] != 0))
            std::abort();
        Files::Release(bytes);
    }
    std::vector<std::string> names;
    pack.ListNames(&names);
    for (const auto& name : names) {
        if (!Files::IsSafeRelativeName(name)) std::abort();
        int32_t unpacked = -1;
        uint8_t* bytes = pack.Find(name, &unpacked);
        if (bytes && (unpacked < 0 || bytes[unpacked] != 0 || bytes[unpacked + 1] != 0)) std::abort();
        Files::Release(bytes);
    }
    return 0;
}
