#pragma once
// Prints an episode file as the game's loader reads it: the grid, every level with its fields and
// objects, and every damage the loader found.

#include <ostream>
#include <string>

// Returns 0 for a sound file, 1 for a damaged or unreadable one.
int DumpEpisode(const std::string& path, std::ostream& out);
