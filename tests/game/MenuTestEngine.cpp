// The engine's side of the menu scene, kept apart from the pages' headers, which know the frame
// context only by name.
#include "MenuTestSupport.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "engine/scene/EpisodeFile.h"

namespace menu_test {

// The page levels: a 3 x 6 grid, each level named after its cell.
void WriteTestEpisode(const std::filesystem::path& path) {
    std::vector<EpisodeFile::LevelSource> levels;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            EpisodeFile::LevelSource level;
            level.column = static_cast<float>(column);
            level.row = static_cast<float>(row);
            levels.push_back(level);
        }
    testing_support::WriteFile(path, EpisodeFile::Write(3, 6, levels));
}

bool OpenTestEpisode() {
    return Engine::OpenEpisode("Data\\Levels\\Morvessa.eed");
}
void ResetEngineClockAndMeter() {
    Engine::ResetForTest();
}
void CloseTestEpisode() {
    Episodes::DeleteAll();
}

}  // namespace menu_test
