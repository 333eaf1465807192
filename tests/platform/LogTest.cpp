// The log: file numbering, header, line ends, the mirror callback, and what reaches standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TestSupport.h"
#include "host/Debug.h"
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
        host::LocalTime t;
        t.year = 2004;
        t.month = 3;
        t.day = 5;
        t.hour = 9;
        t.minute = 7;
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

// A name that is a link, a pipe or a folder is never written through: the run takes the next
// number and whatever the name pointed at stays as it was.
TEST_F(LogFiles, ANameThatIsNotARegularFileIsPassedOver) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& log, const std::filesystem::path& target);
    };
    const Case cases[] = {
        {"link to a file",
         [](const std::filesystem::path& log, const std::filesystem::path& target) {
             testing_support::WriteFile(target, "precious");
             std::filesystem::create_symlink(target, log);
         }},
        {"link to nothing yet",
         [](const std::filesystem::path& log, const std::filesystem::path& target) {
             std::filesystem::create_symlink(target, log);
         }},
        {"pipe", [](const std::filesystem::path& log,
                    const std::filesystem::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::filesystem::path target = dir / "target";
        c.make(dir / "Log000.txt", target);
        const bool hadTarget = std::filesystem::exists(target);
        Log::ResetForTest();
        Log::Init(dir.str() + "/", nullptr);
        Log::Printf("line\n");
        EXPECT_EQ(Log::FilePath(), (dir / "Log001.txt").string());
        EXPECT_NE(testing_support::ReadFile(dir / "Log001.txt").find("line\r\n"), std::string::npos);
        EXPECT_EQ(std::filesystem::exists(target), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(testing_support::ReadFile(target), "precious");
        }
    }
}

TEST_F(LogFiles, ALinkPutInPlaceDuringTheRunIsNotWrittenThrough) {
    testing_support::ScopedEnv echo(host::kLogEchoVariable, std::nullopt);
    Log::Init(Dir(), nullptr);
    const std::filesystem::path target = m_dir / "target";
    testing_support::WriteFile(target, "precious");
    std::filesystem::remove(m_dir / "Log000.txt");
    std::filesystem::create_symlink(target, m_dir / "Log000.txt");
    testing::internal::CaptureStderr();
    Log::Printf("line\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line\n") << "the line the file did not take";
    EXPECT_EQ(Read("target"), "precious");
}

// The terminal stays quiet: the lines reach standard error only when the environment asks for
// them, and then each exactly once, as written.
TEST_F(LogFiles, LinesReachStandardErrorOnlyWhenTheEnvironmentAsksForThem) {
    const struct Case {
        std::optional<std::string> echo;
        bool shown;
    } cases[] = {{std::nullopt, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo.value_or("unset"));
        testing_support::TempDir dir;
        testing_support::ScopedEnv echo(host::kLogEchoVariable, c.echo);
        Log::ResetForTest();
        testing::internal::CaptureStderr();
        Log::Init(dir.str() + "/", &Mirror);
        Log::Printf("Bitmap::Load( %s ). File not found\n", "a.pcx");
        const std::string shown = testing::internal::GetCapturedStderr();
        const std::string lines =
            "Working directory: " + dir.str() + "/\nBitmap::Load( a.pcx ). File not found\n";
        EXPECT_EQ(shown, c.shown ? lines : "");
        EXPECT_EQ(testing_support::ReadFile(dir / "Log000.txt"),
                  "Log started: 03/05/2004 09:07 \nWorking directory: " + dir.str() +
                      "/\r\nBitmap::Load( a.pcx ). File not found\r\n")
            << "the file keeps everything";
    }
}

// The folder is the system's name for it: any length, and a backslash in a folder's name is part
// of that name, not a separator.
TEST_F(LogFiles, TheFolderIsTakenWholeAsItIs) {
    std::filesystem::path deep = m_dir.path();
    for (int i = 0; i < 12; ++i) deep /= std::string(120, static_cast<char>('a' + i));
    const struct Case {
        const char* what;
        std::filesystem::path folder;
    } cases[] = {{"a folder over 1500 characters long", deep},
                 {"a backslash in a name", m_dir / "back\\slash"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(c.folder);
        const std::string directory = c.folder.string() + "\\";
        Log::ResetForTest();
        Log::Init(directory, nullptr);
        EXPECT_EQ(Log::FilePath(), (c.folder / "Log000.txt").string());
        EXPECT_EQ(testing_support::ReadFile(c.folder / "Log000.txt"),
                  "Log started: 03/05/2004 09:07 \nWorking directory: " + directory + "\r\n");
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "back"));
}

TEST_F(LogFiles, FilesGoToTheFileFolderWhenOneIsGiven) {
    const std::filesystem::path state = m_dir / "state";
    std::filesystem::create_directories(state);
    Log::Init(Dir(), nullptr, state.string());
    EXPECT_EQ(Log::FilePath(), (state / "Log000.txt").string());
    EXPECT_EQ(testing_support::ReadFile(state / "Log000.txt"),
              "Log started: 03/05/2004 09:07 \nWorking directory: " + Dir() + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Log000.txt"));
}

// Without a file (a folder that cannot be written, every name taken), the user is told once and
// the log goes on on standard error, whatever the environment says: nothing is lost unseen.
TEST_F(LogFiles, WithoutAFileTheLogGoesToStandardError) {
    for (const char* echo : {"0", "1"}) {
        SCOPED_TRACE(echo);
        testing_support::TempDir dir;
        Block(dir, 0, 99);
        testing_support::ScopedEnv echoing(host::kLogEchoVariable, echo);
        Log::ResetForTest();
        s_mirrored.clear();
        testing::internal::CaptureStderr();
        Log::Init(dir.str() + "/", &Mirror);
        Log::Printf("Failed to save library '%s'\n", "Item");
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Log::FilePath().empty());
        EXPECT_EQ(shown, "Morvessa keeps no log file: none could be made in " + dir.str() +
                             "/; the log goes to the standard error\n"
                             "Working directory: " +
                             dir.str() + "/\nFailed to save library 'Item'\n");
        EXPECT_EQ(s_mirrored, (std::vector<std::string>{"Working directory: " + dir.str() + "/\n",
                                                        "Failed to save library 'Item'\n"}));
        for (int n = 0; n <= 99; ++n) EXPECT_TRUE(std::filesystem::is_directory(dir / LogName(n)));
    }
}

TEST_F(LogFiles, NothingBeforeInitAndCallbackCanBeCleared) {
    testing_support::ScopedEnv echo(host::kLogEchoVariable, "1");
    Log::SetCallback(&Mirror);
    testing::internal::CaptureStderr();
    Log::Printf("before init\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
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
