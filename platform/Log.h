#pragma once
// The program's one diagnostic channel. Each line goes to the debugger output (standard error),
// is appended to the run's log file (opened and closed for every line, so nothing is lost in a
// crash) and is handed to an optional mirror callback. Lines carry their own line ends.

#include <ctime>
#include <string>

namespace Log {

using Callback = void (*)(const char* text);

// Creates the first of Log000.txt .. Log099.txt in `directory` (which ends in a separator) that
// can be created, writes the header line and the working-directory line.
void Init(const std::string& directory, Callback callback);
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetCallback(Callback callback);

// The path of this run's log file; empty before Init or when logging is disabled.
const std::string& FilePath();
// Forgets Init (tests only): lines are dropped again until the next Init.
void ResetForTest();
// Makes Init write this local time in the header instead of the clock's (tests only); null
// returns to the clock.
void SetHeaderTimeForTest(const std::tm* time);

}  // namespace Log
