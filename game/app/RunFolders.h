#pragma once
// Where a run reads its data and writes its files.
//
// Every data name of the game is relative to the working directory, so the game reads from a run
// folder: a folder holding the "Data" tree with the packs beside it. A run folder is known by the
// episode file "Data\Levels\Morvessa.eed", a regular file that start-up cannot go without: a
// folder of the user's that merely holds a "Data" or "data" folder (a common name, and desktops
// start programs in the home folder) is no run folder. Started in one (build/run), the game reads
// and writes there as it always has. Started anywhere else, it changes into its
// installed data folder, found from the program's own path so that a moved prefix still works.
// That folder is not the player's to write (read-only for a user, and even root must leave it as
// installed), nor is a folder that merely happened to be the working directory the game's: so
// the log then goes to the user's state folder and the screenshots to the pictures folder, under
// the names the game always gives them.

#include <string>

namespace RunFolders {

// The folders made under the user's state and pictures folders.
inline constexpr const char* kStateFolderName = "morvessa";
inline constexpr const char* kPicturesFolderName = "Morvessa";

enum class Choice {
    RunFolder,      // the working directory holds the episode: nothing changes
    InstalledData,  // the working directory is now the installed data folder
    NoData,         // no installed data either: the working directory stays, start-up will fail
};

// The installed data folder of a program at `programPath` (a path on disk) whose data lies at
// `dataFromProgram` relative to the program's folder.
std::string InstalledDataFolder(const std::string& programPath, const std::string& dataFromProgram);

// Makes the choice described above, changes the working directory when it must and, unless the
// run is in a run folder, points the engine's output folders at the user's folders.
Choice Choose(const std::string& programPath, const std::string& dataFromProgram);

}  // namespace RunFolders
