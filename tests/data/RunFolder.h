#pragma once

// The built run folder as the program sees it: the working directory is the run folder and the
// two packs are mounted as at start-up (but as packs only, so a missing pack is noticed). The
// mounts are global, so they are made once for the whole test program.

#include <filesystem>
#include <string>

namespace run_folder {

inline std::filesystem::path Path() {
    return std::filesystem::path(MORVESSA_BINARY_DIR) / "run";
}

// Changes into the run folder and mounts "lang.dat" and "game.dat" the first time; false when
// the folder or a pack is missing.
bool Open();

// Whether the game's name resolves to a loose file of the run folder (letters in any case).
bool IsLoose(const std::string& gameName);

// Reads the five object libraries once for the whole test program (after Open); false when
// Libraries::Init fails.
bool LibrariesRead();

// Reads a file through the file layer (loose first, then the packs); false when found nowhere.
bool LoadFile(const std::string& gameName, std::string* bytes);

}  // namespace run_folder
