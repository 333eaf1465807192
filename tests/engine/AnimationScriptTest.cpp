#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AnimationFakes.h"

namespace {

using animation_test::AnimationTest;
using testing_support::LogCapture;

struct Cmd {
    int32_t op;
    int32_t value;
    std::string text;
    bool operator==(const Cmd& other) const {
        return op == other.op && value == other.value && text == other.text;
    }
};

std::ostream& operator<<(std::ostream& out, const Cmd& c) {
    return out << "{" << c.op << "," << c.value << ",'" << c.text << "'}";
}

constexpr int32_t F = AnimationCommand::kFrame;
constexpr int32_t D = AnimationCommand::kDelay;
constexpr int32_t E = AnimationCommand::kEvent;
constexpr int32_t G = AnimationCommand::kGoto;

struct CompileCase {
    const char* label;
    std::string script;
    bool ok;
    int32_t status;
    std::vector<Cmd> commands;
    const char* logLine;  // the one line logged, or null for none
};

std::vector<Cmd> Commands(const Animation::Action& action) {
    std::vector<Cmd> out;
    for (const auto& c : action.commands) out.push_back({c.op, c.value, c.text});
    return out;
}

class CompileScript : public AnimationTest {};

TEST_F(CompileScript, Table) {
    const std::string longName(40, 'N');
    const std::string longLine = "frame(0) " + std::string(1020, ' ') + "frame(7)";
    // clang-format off
    const std::vector<CompileCase> cases = {
        {"default notation", "frame(0);\r\nframe(1);\r\n", true, -1, {{F, 0, ""}, {F, 1, ""}}, nullptr},
        {"several on one line", "frame(0);frame(1);goto(0);", true, -1, {{F, 0, ""}, {F, 1, ""}, {G, 0, ""}}, nullptr},
        {"all four statements", "frame(3); delay(20);\r\nevent(BURN_END); goto(1)", true, -1,
         {{F, 3, ""}, {D, 20, ""}, {E, -1, "BURN_END"}, {G, 1, ""}}, nullptr},
        {"keywords ignore case", "FRAME(2) Delay(4) GoTo(0)", true, -1, {{F, 2, ""}, {D, 4, ""}, {G, 0, ""}}, nullptr},
        {"number read as atoi", "frame(abc) frame(-3) frame(12x) delay(99999999999)", true, -1,
         {{F, 0, ""}, {F, -3, ""}, {F, 12, ""}, {D, INT32_MAX, ""}}, nullptr},
        {"unknown words ignored after a frame", "frame(1) bogus frame(2)", true, -1, {{F, 1, ""}, {F, 2, ""}}, nullptr},
        {"leading blanks and tabs skipped", "frame(0)\n \t frame(1)", true, -1, {{F, 0, ""}, {F, 1, ""}}, nullptr},
        {"a tab ends the line", "frame(0);\tgoto(5)\nframe(1)", true, -1, {{F, 0, ""}, {F, 1, ""}}, nullptr},
        {"a carriage return ends the line", "frame(0);\rgoto(5)", true, -1, {{F, 0, ""}}, nullptr},
        {"empty script", "", true, -1, {}, nullptr},
        {"only blank lines", "\r\n  \r\n\t\r\n", true, -1, {}, nullptr},
        {"long event name cut to 31", "frame(0) event(" + longName + ")", true, -1,
         {{F, 0, ""}, {E, -1, std::string(31, 'N')}}, nullptr},
        {"a line is read up to 1023 characters", longLine, true, -1, {{F, 0, ""}}, nullptr},
        {"event first", "event(X);", false, 0, {}, "Animation should start with 'frame'\n"},
        {"goto first", "goto(0)", false, 0, {}, "Animation should start with 'frame'\n"},
        {"other word first", "\r\n\r\nshow(1) frame(0)", false, 2, {}, "Animation should start with 'frame'\n"},
        {"frame without number", "frame(0);\r\nframe", false, 1, {}, "Numeric value expected at line 1\n"},
        {"number on the next line does not count", "frame(0)\nframe(\n4)", false, 1, {},
         "Numeric value expected at line 1\n"},
        {"delay without number", "frame(0) delay()", false, 0, {}, "Numeric value expected at line 0\n"},
        {"goto without number", "frame(0)\n\n\ngoto", false, 3, {}, "Numeric value expected at line 3\n"},
        {"event without name", "frame(0)\nevent()", false, 1, {}, "Event name expected at line 1\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture::Lines().clear();
        Animation::Action action("Stay");
        action.commands.push_back(AnimationCommand{});  // left over from an earlier compile
        action.script = c.script;
        EXPECT_EQ(action.CompileScript(), c.ok);
        EXPECT_EQ(action.compileStatus, c.status);
        EXPECT_EQ(Commands(action), c.commands);
        if (c.logLine)
            EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{c.logLine});
        else
            EXPECT_TRUE(LogCapture::Lines().empty());
    }
}

TEST_F(CompileScript, DefaultScriptShowsEveryFrameOfOneDirection) {
    Animation::Action action("Stay");
    action.dwNextDirection = 3;
    action.MakeDefaultScript();
    EXPECT_EQ(action.script, "frame(0);\r\nframe(1);\r\nframe(2);\r\n");
    EXPECT_EQ(action.compileStatus, -1);
    EXPECT_EQ(Commands(action), (std::vector<Cmd>{{F, 0, ""}, {F, 1, ""}, {F, 2, ""}}));

    action.dwNextDirection = 0;
    action.MakeDefaultScript();
    EXPECT_EQ(action.script, "");
    EXPECT_TRUE(action.commands.empty());
    EXPECT_EQ(action.compileStatus, -1);
}

TEST_F(CompileScript, DefaultScriptStopsWhereTheFirstGifEndsAndAtItsCap) {
    frames.AddGif("six", 6, 4, 4);
    frames.AddGif("two", 2, 4, 4);
    const struct {
        const char* label;
        std::vector<std::string> gifs;
        uint32_t dirOffset;
        size_t lines;
    } cases[] = {
        {"one direction of a GIF", {"six"}, 4, 4},
        {"more than the GIF holds", {"six"}, 7, 6},
        {"a huge frames per direction", {"six"}, 2222222222u, 6},
        {"only the first GIF counts", {"two", "six"}, 5, 2},
        {"a GIF that the library lacks", {"none"}, 9, 0},
        {"no GIF", {}, UINT32_MAX, Animation::Action::kMaxDefaultScriptFrames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Animation::Action action("Stay");
        action.dwNextDirection = 1;  // keeps AddGif from making a script of its own
        for (const auto& gif : c.gifs) action.AddGif(gif);
        for (auto& reference : action.gifReferences) reference->dwFrames = 1000;  // the file's word
        action.dwNextDirection = c.dirOffset;
        action.MakeDefaultScript();
        EXPECT_EQ(action.dwNextDirection, c.dirOffset);
        EXPECT_EQ(action.commands.size(), c.lines);
        EXPECT_EQ(action.compileStatus, -1);
        if (c.lines > 0) {
            EXPECT_EQ(action.commands.back().value, static_cast<int32_t>(c.lines - 1));
        }
    }
}

}  // namespace
