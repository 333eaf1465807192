#pragma once
// What the program's command line asks for. The game itself takes no options: it starts when the
// line is empty. The two standard options answer and end the program before anything else is
// done (no lock, no log, no settings, no window); anything else is an error of the caller's.

#include <string>

namespace CommandLine {

// The exit code of a line that cannot be read, as POSIX utilities use it for a usage error.
inline constexpr int kUsageError = 2;

struct Answer {
    bool start = true;  // false: the program ends at once with `exitCode`
    int exitCode = 0;
    std::string standardOutput;  // what to write on each stream before ending
    std::string standardError;
};

// The answer to argv[0..argc-1] (argv[0] is the program), for the program's version "1.0.0":
// --help or -h: the usage on the standard output, exit 0;
// --version or -V: "morvessa <version>" on the standard output, exit 0;
// any other option, or a word that is no option: the problem and the usage on the standard error,
// exit kUsageError. Options are taken in order: the first that ends the program decides.
Answer Read(int argc, const char* const* argv, const char* version);

// The usage text, several lines, each ending in a line feed.
std::string Usage();

}  // namespace CommandLine
