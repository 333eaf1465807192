#pragma once
// The readable source of an episode file (see README.md): one [episode] section with the grid,
// then one [level C R] section per level with its fields and its objects. Objects are made as the
// game's own classes and given their variables by name, so the records come from the classes'
// own record writers.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/EpisodeFile.h"

struct EpisodeSource {
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<EpisodeFile::LevelSource> levels;
};

// Parses `text`; on failure `errors` holds one "NAME:LINE: message" per error.
bool ParseEpisodeSource(const std::string& text, const std::string& sourceName, EpisodeSource* out,
                        std::vector<std::string>* errors);
