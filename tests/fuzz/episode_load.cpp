// The episode loader on any bytes: whatever it accepts must load without reading out of bounds,
// and the levels it makes must stay inside the grid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/Episode.h"
#include "fuzz/WorkFolder.h"

namespace {

// The loader reads through the file layer, so each input is written to one file in a folder of
// this process's own.
const std::string& InputPath() {
    static const std::string path = [] {
        EnterNewWorkFolder();
        return std::string("episode.eed");
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = InputPath();
    WriteInputFile(path.c_str(), data, size);
    if (Episodes::Load(path)) {
        Episode* episode = Episodes::Current;
        if (!episode || episode->levels.size() != static_cast<size_t>(episode->cols) * episode->rows)
            std::abort();
        for (const auto& level : episode->levels)
            if (level) level->DeleteObject("Level_00_00.none");
    }
    Episodes::DeleteAll();
    return 0;
}
