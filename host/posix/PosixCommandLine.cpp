#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/CommandLine.h"

namespace host {
namespace {

// The option whose long name is `name` or begins with it, as the reader takes a shortened name;
// null when none or more than one does.
const CommandLineOption* Named(const std::vector<CommandLineOption>& options, const std::string& name) {
    const CommandLineOption* found = nullptr;
    for (const CommandLineOption& o : options) {
        if (name == o.longName) return &o;
        if (!name.empty() && std::strncmp(o.longName, name.c_str(), name.size()) == 0) {
            if (found) return nullptr;
            found = &o;
        }
    }
    return found;
}

}  // namespace

std::vector<CommandLineWord> ReadCommandLine(int argc, const char* const* argv,
                                             const std::vector<CommandLineOption>& options) {
    std::vector<CommandLineWord> words;
    if (argc < 1 || !argv) return words;
    // getopt_long may reorder the array it is given and keeps pointers into it: it gets a copy.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
    args.push_back(nullptr);
    // "+": stop at the first operand instead of looking past it; ":" first: no message of its own.
    std::string letters = "+:";
    std::vector<option> table;
    for (const CommandLineOption& o : options) {
        if (o.letter) letters += o.letter;
        table.push_back({o.longName, no_argument, nullptr, 0});
    }
    table.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;
    optind = 0;  // 0, not 1: the GNU reader starts afresh, forgetting a grouping left half read
    for (;;) {
        const int before = optind;
        int index = -1;
        const int got = getopt_long(argc, args.data(), letters.c_str(), table.data(), &index);
        if (got == -1) break;
        CommandLineWord word;
        // A long option's word is behind optind once it is read; a letter's only after the last
        // letter of its group.
        const bool longWord =
            optind > before && optind >= 1 && optind <= argc && std::strncmp(args[optind - 1], "--", 2) == 0;
        if (got == 0 && index >= 0) {
            word.kind = CommandLineWord::Kind::Option;
            word.option = static_cast<size_t>(index);
        } else if (got != '?' && got != ':') {
            word.kind = CommandLineWord::Kind::Option;
            for (size_t i = 0; i < options.size(); ++i)
                if (options[i].letter == got) word.option = i;
        } else if (longWord) {
            // Either no option has that name, or a known one was given "=value".
            word.kind = CommandLineWord::Kind::UnknownOption;
            word.text = args[optind - 1];
            const size_t equals = word.text.find('=');
            if (const CommandLineOption* known =
                    equals == std::string::npos ? nullptr : Named(options, word.text.substr(2, equals - 2))) {
                word.kind = CommandLineWord::Kind::ValueGiven;
                word.text = std::string("--") + known->longName;
            }
        } else {
            word.kind = CommandLineWord::Kind::UnknownOption;
            word.text = std::string("-") + static_cast<char>(optopt);
        }
        words.push_back(word);
    }
    for (int i = optind; i < argc; ++i) words.push_back({CommandLineWord::Kind::Operand, 0, args[i]});
    optind = 0;
    return words;
}

void WriteStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace host
