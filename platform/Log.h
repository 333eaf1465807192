#pragma once
// The program's one diagnostic channel. Each line goes to the debugger output (standard error when
// the environment asks for it: host/Debug.h), is appended to the run's log file (opened and closed
// for every line, so nothing is lost in a crash) and is handed to an optional mirror callback.
// Lines carry their own line ends. When no log file can be made, or a line cannot be appended,
// the line goes to standard error instead, so that nothing is lost unseen.

#include <string>

#include "host/Clock.h"

namespace Log {

using Callback = void (*)(const char* text);

// Creates the first of Log000.txt .. Log099.txt in `directory` that can be created, writes the
// header line and the working-directory line naming `directory`. The directory is a folder on
// disk followed by one separator ('\' as the engine's base directory ends, or '/'); nothing else
// in it is rewritten, and it may be of any length. When `fileFolder` is given (a folder on disk,
// ending in '/' or not), the files are made there instead: an installed game keeps its log in
// the user's own folders. A name taken by a link, a folder or a pipe is passed over, never
// written through. When none of the names can be made, the user is told so in one line on
// standard error, and the log's lines, the working-directory line first, go there.
void Init(const std::string& directory, Callback callback, const std::string& fileFolder = {});
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetCallback(Callback callback);

// The path of this run's log file; empty before Init or when no log file could be made.
const std::string& FilePath();
// Forgets Init (tests only): lines are dropped again until the next Init.
void ResetForTest();
// Makes Init write this local time in the header instead of the clock's (tests only); null
// returns to the clock.
void SetHeaderTimeForTest(const host::LocalTime* time);

}  // namespace Log
