// What the command line asks for: the game starts only on an empty line; the two standard options
// answer on the standard output and end with 0; anything else ends with the usage on the standard
// error and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandLine.h"

namespace {

CommandLine::Answer ReadLine(std::vector<const char*> words) {
    words.insert(words.begin(), "/usr/games/morvessa");
    return CommandLine::Read(static_cast<int>(words.size()), words.data(), "4.5.6");
}

TEST(CommandLine, TheGameStartsOnlyOnAnEmptyLineAndEveryOtherLineIsAnswered) {
    const std::string usage = CommandLine::Usage();
    const struct Case {
        std::vector<const char*> words;
        bool start;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {{}, true, 0, "", ""},
        {{"--help"}, false, 0, usage, ""},
        {{"-h"}, false, 0, usage, ""},
        {{"--he"}, false, 0, usage, ""},
        {{"--version"}, false, 0, "morvessa 4.5.6\n", ""},
        {{"-V"}, false, 0, "morvessa 4.5.6\n", ""},
        // The first option that ends the program decides, as the words come.
        {{"-Vh"}, false, 0, "morvessa 4.5.6\n", ""},
        {{"--help", "--frobnicate"}, false, 0, usage, ""},
        {{"--frobnicate", "--help"}, false, 2, "", "morvessa: unknown option '--frobnicate'\n" + usage},
        {{"-x"}, false, 2, "", "morvessa: unknown option '-x'\n" + usage},
        {{"-hx"}, false, 0, usage, ""},
        {{"-xh"}, false, 2, "", "morvessa: unknown option '-x'\n" + usage},
        {{"--version", "-xh"}, false, 0, "morvessa 4.5.6\n", ""},
        {{"--help=yes"}, false, 2, "", "morvessa: option '--help' takes no value\n" + usage},
        {{"--vers=1"}, false, 2, "", "morvessa: option '--version' takes no value\n" + usage},
        {{"--bogus=1"}, false, 2, "", "morvessa: unknown option '--bogus=1'\n" + usage},
        {{"-"}, false, 2, "", "morvessa: unexpected argument '-'\n" + usage},
        {{"level1"}, false, 2, "", "morvessa: unexpected argument 'level1'\n" + usage},
        // Reading stops at the first word that is no option, and after "--".
        {{"level1", "--help"}, false, 2, "", "morvessa: unexpected argument 'level1'\n" + usage},
        {{"--", "--help"}, false, 2, "", "morvessa: unexpected argument '--help'\n" + usage},
        {{"--"}, true, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* word : c.words) line += std::string(" ") + word;
        SCOPED_TRACE("morvessa" + line);
        const CommandLine::Answer answer = ReadLine(c.words);
        EXPECT_EQ(answer.start, c.start);
        EXPECT_EQ(answer.exitCode, c.exitCode);
        EXPECT_EQ(answer.standardOutput, c.out);
        EXPECT_EQ(answer.standardError, c.err);
    }
}

TEST(CommandLine, TheUsageNamesBothOptionsAndTheLogSwitch) {
    const std::string usage = CommandLine::Usage();
    EXPECT_EQ(usage.rfind("Usage: morvessa [OPTION]\n", 0), 0u) << usage;
    for (const char* text : {"-h, --help", "-V, --version", "MORVESSA_LOG=1", "morvessa(6)"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    EXPECT_EQ(usage.back(), '\n');
}

// The reader keeps no state between lines: each is read from its start, and the caller's words
// stay as they are.
TEST(CommandLine, EachLineIsReadAfresh) {
    EXPECT_EQ(ReadLine({"-hV"}).standardOutput, CommandLine::Usage());
    EXPECT_EQ(ReadLine({"-V"}).standardOutput, "morvessa 4.5.6\n");
    EXPECT_TRUE(ReadLine({}).start);
    const char* words[] = {"morvessa", "-h"};
    CommandLine::Read(2, words, "1");
    EXPECT_STREQ(words[0], "morvessa");
    EXPECT_STREQ(words[1], "-h");
}

}  // namespace
