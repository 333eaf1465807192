// The settings file parser: a damaged file must be refused, and whatever it accepts must survive
// formatting and parsing again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::SettingsKey::Values values;
    if (!host::SettingsKey::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &values))
        return 0;
    host::SettingsKey::Values again;
    if (!host::SettingsKey::Parse(host::SettingsKey::Format(values), &again) || again.size() != values.size())
        std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (again[i].first != values[i].first || again[i].second.bytes != values[i].second.bytes)
            std::abort();
    return 0;
}
