// The translated-text parser over a buffer laid out as the file layer gives it: every key and
// value it returns lies inside the buffer and is terminated inside it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000) return 0;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size + 2]);
    if (size) std::memcpy(buffer.get(), data, size);
    buffer[size] = 0;
    buffer[size + 1] = 0;
    std::vector<TextEntry> entries;
    TextTable::Parse(buffer.get(), static_cast<int32_t>(size), &entries);
    const auto* begin = reinterpret_cast<const char16_t*>(buffer.get());
    const auto* end = reinterpret_cast<const char16_t*>(buffer.get() + (size + 2) / 2 * 2);
    for (const auto& entry : entries) {
        for (const char16_t* text : {entry.key, entry.value}) {
            if (text < begin || text >= end) std::abort();
            const char16_t* p = text;
            while (p < end && *p) ++p;
            if (p >= end) std::abort();
        }
    }
    return 0;
}
