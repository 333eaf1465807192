#pragma once
// An episode: a grid of levels loaded from one episode file, and the global list of loaded
// episodes with the current one. The current level of the program is the current episode's
// current level; every page of the game is a level of the one episode that it loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Level.h"

class EpisodeLoadReport;

class Episode {
  public:
    Episode();
    ~Episode();
    Episode(const Episode&) = delete;
    Episode& operator=(const Episode&) = delete;

    // Reads an episode file (loose, then the packs). False, with one log line, when it cannot be
    // read, is shorter than its header, lacks the magic or has an impossible grid. Damage inside
    // the level records is skipped, logged and reported to `report` when one is given.
    bool Load(const std::string& path, EpisodeLoadReport* report = nullptr);

    void DeleteLevels();
    // A grid of cols x rows empty cells, current cell (0, 0); makes this episode current.
    void Create(int32_t cols, int32_t rows, const std::string& path);
    // The level of the cell, made when the cell is empty; null for a cell outside the grid.
    Level* GetOrCreateLevel(int32_t column, int32_t row);
    Level* GetCurrentLevel() const;
    // The first level in row order whose name equals `name` without regard to case.
    Level* FindLevel(const std::string& name) const;
    void SelectLevel(const std::string& name);
    // Changes the current cell when it lies in the grid, and releases the previous level's
    // background image when the new level has another one.
    void SetCurrentLevel(int32_t column, int32_t row);

    int32_t cols = 0;
    int32_t rows = 0;
    std::string path;
    std::string name;  // the file name without folder and extension
    // Row by row: the level of column c and row r is at r * cols + c; null for an empty cell.
    std::vector<std::unique_ptr<Level>> levels;
    int32_t currentColumn = 0;
    int32_t currentRow = 0;
};

namespace Episodes {

// Every loaded episode in load order, owned.
extern std::vector<std::unique_ptr<Episode>> List;
// The current episode, or null; not owning.
extern Episode* Current;

// Loads an episode; on success it becomes current and joins the list.
bool Load(const std::string& path);
// The first loaded episode of this name, ignoring case.
Episode* Find(const std::string& name);
// False when levelName is null. With an episode name, the current episode becomes that episode
// (null when none is loaded); then the current episode, if any, selects the level.
bool GoToLevel(const char* episodeName, const char* levelName);
void DeleteAll();
// Store the callback on the named level of the named episode; null when either is not found.
Level* SetLevelUpdateCallback(const std::string& episodeName, const std::string& levelName,
                              LevelUpdateCallback callback);
Level* SetLevelDrawAfterCallback(const std::string& episodeName, const std::string& levelName,
                                 LevelDrawCallback callback);
Level* SetLevelDrawBeforeCallback(const std::string& episodeName, const std::string& levelName,
                                  LevelDrawCallback callback);

}  // namespace Episodes
