#pragma once
// The program's command line, read as POSIX programs read theirs (getopt_long): options that take
// no value, each with a long name ("--help") and a letter ("-h"); letters may be grouped ("-hV")
// and a long name shortened while it stays unambiguous ("--vers"). Reading stops at the first
// word that is no option, and at "--". The words are read in order and none is acted on here: the
// caller decides what each means. Also the two standard streams, for what the program answers on
// the command line.

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CommandLineOption {
    const char* longName;  // without the dashes
    char letter;
};

struct CommandLineWord {
    enum class Kind {
        Option,         // one of the options given: `option` is its index
        UnknownOption,  // `text` is the word or letter as given ("--frobnicate", "-x")
        ValueGiven,     // an option given a value it does not take: `text` is "--help"
        Operand,        // a word that is no option: `text`
    };
    Kind kind = Kind::Operand;
    size_t option = 0;
    std::string text;
};

// The words of argv[1..argc-1] as they were given. argv itself is left as it is.
std::vector<CommandLineWord> ReadCommandLine(int argc, const char* const* argv,
                                             const std::vector<CommandLineOption>& options);

// Writes text to the standard output as it is, whole (the standard error: StandardErrorOutput).
void WriteStandardOutput(std::string_view text);

}  // namespace host
