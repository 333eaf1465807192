#pragma once
// How names compare. Names of files, sounds, surfaces, animations, actions, objects and levels
// match without regard to case, and only ASCII letters fold: the host resolves file names on disk
// the same way, so a name finds the same file loose and in a pack. Other bytes, UTF-8 sequences
// included, compare exactly, and so do names of different lengths.

#include <string_view>

bool EqualsNoCase(std::string_view a, std::string_view b);
