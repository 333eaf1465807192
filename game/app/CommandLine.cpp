#include "game/app/CommandLine.h"

#include <vector>

#include "host/CommandLine.h"

namespace CommandLine {
namespace {

enum OptionIndex : size_t { kHelp, kVersion };

const std::vector<host::CommandLineOption>& Options() {
    static const std::vector<host::CommandLineOption> options = {{"help", 'h'}, {"version", 'V'}};
    return options;
}

Answer Refuse(const std::string& problem) {
    return {false, kUsageError, {}, "morvessa: " + problem + "\n" + Usage()};
}

}  // namespace

std::string Usage() {
    return "Usage: morvessa [OPTION]\n"
           "Four tile-matching puzzle games in one, played with the mouse.\n"
           "Started without an option, the game begins.\n"
           "\n"
           "  -h, --help     show this help and end\n"
           "  -V, --version  show the version and end\n"
           "\n"
           "MORVESSA_LOG=1 in the environment also writes the whole log to the standard error.\n"
           "The manual page morvessa(6) names the files the game reads and writes.\n";
}

Answer Read(int argc, const char* const* argv, const char* version) {
    for (const host::CommandLineWord& word : host::ReadCommandLine(argc, argv, Options())) {
        switch (word.kind) {
            case host::CommandLineWord::Kind::Option:
                if (word.option == kHelp) return {false, 0, Usage(), {}};
                return {false, 0, std::string("morvessa ") + version + "\n", {}};
            case host::CommandLineWord::Kind::UnknownOption:
                return Refuse("unknown option '" + word.text + "'");
            case host::CommandLineWord::Kind::ValueGiven:
                return Refuse("option '" + word.text + "' takes no value");
            case host::CommandLineWord::Kind::Operand:
                return Refuse("unexpected argument '" + word.text + "'");
        }
    }
    return {};
}

}  // namespace CommandLine
