// The log: file numbering, header, line ends and the mirror callback.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/Log.h"

namespace {

std::vector<std::string> s_mirrored;

std::string LogName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Log%03d.txt", n);
    return name;
}

// A folder of the log file's name cannot be replaced by a file, whoever runs the test.
void Block(const testing_support::TempDir& dir, int from, int to) {
    for (int n = from; n <= to; ++n) std::filesystem::create_directory(dir / LogName(n));
}
void Mirror(const char* text) {
    s_mirrored.emplace_back(text);
}

class LogFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ResetForTest();
        s_mirrored.clear();
        std::tm t{};
        t.tm_year = 2004 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 9;
        t.tm_min = 7;
        Log::SetHeaderTimeForTest(&t);
    }
    void TearDown() override {
        Log::ResetForTest();
        Log::SetHeaderTimeForTest(nullptr);
    }
    std::string Dir() const { return m_dir.str() + "\\"; }  // the engine's base directory form
    std::string Read(const char* name) const { return testing_support::ReadFile(m_dir / name); }
    testing_support::TempDir m_dir;
};

TEST_F(LogFiles, HeaderThenLinesWithCrLf) {
    Log::Init(Dir(), &Mirror);
    Log::Printf("Bitmap::Load( %s ). File not found\n", "a%db.pcx");
    const std::string expected = "Log started: 03/05/2004 09:07 \nWorking directory: " + Dir() +
                                 "\r\nBitmap::Load( a%db.pcx ). File not found\r\n";
    EXPECT_EQ(Read("Log000.txt"), expected);
    ASSERT_EQ(s_mirrored.size(), 2u);
    EXPECT_EQ(s_mirrored[1], "Bitmap::Load( a%db.pcx ). File not found\n");  // unconverted
    EXPECT_EQ(Log::FilePath(), (m_dir / "Log000.txt").string());
}

TEST_F(LogFiles, SecondRunReplacesTheFile) {
    Log::Init(Dir(), nullptr);
    Log::Printf("first run\n");
    Log::ResetForTest();
    Log::Init(Dir(), nullptr);
    EXPECT_EQ(Read("Log000.txt"), "Log started: 03/05/2004 09:07 \nWorking directory: " + Dir() + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Log001.txt"));
}

TEST_F(LogFiles, NumberingTakesTheFirstFileThatCanBeCreated) {
    struct Case {
        int blockedTo;
        const char* expected;
    };
    for (const Case c : {Case{0, "Log001.txt"}, Case{98, "Log099.txt"}}) {
        testing_support::TempDir dir;
        Block(dir, 0, c.blockedTo);
        Log::ResetForTest();
        Log::Init(dir.str() + "/", nullptr);
        Log::Printf("line\n");
        EXPECT_EQ(Log::FilePath(), (dir / c.expected).string());
        EXPECT_NE(testing_support::ReadFile(dir / c.expected).find("line\r\n"), std::string::npos);
    }
}

TEST_F(LogFiles, AllNamesTakenDisablesTheLog) {
    Block(m_dir, 0, 99);
    Log::Init(Dir(), &Mirror);
    Log::Printf("dropped\n");
    EXPECT_TRUE(Log::FilePath().empty());
    EXPECT_TRUE(s_mirrored.empty());
}

TEST_F(LogFiles, NothingBeforeInitAndCallbackCanBeCleared) {
    Log::SetCallback(&Mirror);
    Log::Printf("before init\n");
    EXPECT_TRUE(s_mirrored.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
    Log::Init(Dir(), &Mirror);
    Log::SetCallback(nullptr);
    Log::Printf("not mirrored\n");
    EXPECT_EQ(s_mirrored.size(), 1u);  // the working-directory line only
}

TEST_F(LogFiles, LongMessageIsCut) {
    Log::Init(Dir(), &Mirror);
    Log::Printf("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(s_mirrored.size(), 2u);
    EXPECT_EQ(s_mirrored[1].size(), 4095u);
}

}  // namespace
