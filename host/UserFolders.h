#pragma once
// Where the program's own file lies and where a user keeps files of their own, as paths on disk
// taken as the system gives them (see host/Files.h). The user's folders follow the desktop's
// conventions: an environment variable that holds a relative path is ignored, as if unset.

#include <string>

namespace host {

// The program's own file with every link resolved; empty when the system cannot say.
std::string ProgramPath();

// The user's home folder: $HOME, else the home of the user's entry in the password database;
// empty when neither names an absolute path.
std::string HomeFolder();

// The user's configuration folder: $XDG_CONFIG_HOME, else ~/.config. Empty when neither names an
// absolute path.
std::string UserConfigFolder();

// The folder for state that a program keeps between runs, such as logs: $XDG_STATE_HOME, else
// ~/.local/state. Empty when neither names an absolute path.
std::string UserStateFolder();

// The user's pictures folder as xdg-user-dir PICTURES names it: XDG_PICTURES_DIR of
// user-dirs.dirs in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), else
// ~/Pictures. Empty without a home folder.
std::string UserPicturesFolder();

}  // namespace host
