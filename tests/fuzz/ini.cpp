// The INI text parser: any text parses, and every entry it stores is found again by its section
// and key with its value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini;
    ini.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& section : ini.Sections()) {
        for (const auto& entry : section.entries) {
            std::string value;
            if (!ini.GetString(value, entry.key, section.name) || value != entry.value) std::abort();
            char buffer[8];
            ini.GetStringBuffer(buffer, sizeof buffer, entry.key, section.name);
            int32_t number = 0;
            ini.GetInt(number, entry.key, section.name);
            ini.GetBool(entry.key, section.name);
            if (!entry.key.empty() && (entry.key.front() == ' ' || entry.key.back() == ' ')) std::abort();
        }
    }
    return 0;
}
