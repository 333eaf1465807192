// The stored scores value, read as the settings store hands it over: any bytes give tables whose
// names end within their 16 units and whose scores are in descending order, and the
// image written back is the full 752 bytes that read back to the same tables.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/scores/HighScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScores scores;
    scores.FromBytes(data, size);
    for (const HighScoreTable& table : scores.tables) {
        for (int e = 0; e < HighScoreTable::kEntries; ++e) {
            // Units after the terminator are carried as they were; the name ends at the first 0.
            const char16_t* name = table.entries[e].name;
            if (std::find(name, name + HighScoreEntry::kNameUnits, u'\0') ==
                name + HighScoreEntry::kNameUnits)
                std::abort();
            if (e > 0 && table.entries[e - 1].score < table.entries[e].score) std::abort();
        }
    }
    uint8_t image[HighScores::kStoreBytes];
    scores.ToBytes(image);
    HighScores again;
    if (again.FromBytes(image, sizeof image) != 0) std::abort();
    uint8_t second[HighScores::kStoreBytes];
    again.ToBytes(second);
    if (std::memcmp(image, second, sizeof image) != 0) std::abort();
    return 0;
}
