#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "host/SettingsStore.h"

using host::SettingsKey;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr const char* kOptions = "Software\\Talvorin\\Morvessa\\Options";

class SettingsStore : public ::testing::Test {
protected:
    TempDir m_dir;
    ScopedEnv m_env{"XDG_CONFIG_HOME", m_dir.str()};
};

TEST_F(SettingsStore, KeysMapToFilesUnderTheConfigurationFolder) {
    EXPECT_EQ(SettingsKey::PathForKey(kOptions), m_dir.str() + "/Talvorin/Morvessa/Options");
    EXPECT_EQ(SettingsKey::PathForKey("Software\\Talvorin\\Morvessa\\Scores"), m_dir.str() + "/Talvorin/Morvessa/Scores");
    EXPECT_EQ(SettingsKey::PathForKey("Software\\..\\x"), "");
    EXPECT_EQ(SettingsKey::PathForKey("Software\\a\\\\b"), "");
}

TEST_F(SettingsStore, EveryTypeRoundTripsExactlyThroughANewProcess) {
    std::vector<uint8_t> scores(752);
    for (size_t i = 0; i < scores.size(); ++i) scores[i] = static_cast<uint8_t>(i * 7);
    const uint32_t zero = 0, big = 0xFFFFFFFFu;
    {
        SettingsKey key;
        std::string problem;
        ASSERT_TRUE(key.Open(kOptions, &problem)) << problem;
        EXPECT_EQ(key.Find("fullscreen"), nullptr);  // absent is not zero
        ASSERT_TRUE(key.Write("fullscreen", SettingsKey::Type::Dword, &zero, 4, &problem)) << problem;
        ASSERT_TRUE(key.Write("MusicVolume", SettingsKey::Type::Dword, &big, 4, &problem));
        ASSERT_TRUE(key.Write("Player", SettingsKey::Type::String, "Alex", 5, &problem));
        ASSERT_TRUE(key.Write("data", SettingsKey::Type::Binary, scores.data(), scores.size(), &problem));
        ASSERT_TRUE(key.Write("Player", SettingsKey::Type::String, "Bo", 3, &problem));  // the last write wins
    }
    // A child process opens the key afresh and reports what it sees.
    const pid_t child = fork();
    if (child == 0) {
        SettingsKey key;
        std::string problem;
        bool ok = key.Open(kOptions, &problem) && problem.empty();
        const auto* full = key.Find("fullscreen");
        const auto* music = key.Find("MusicVolume");
        const auto* player = key.Find("Player");
        const auto* data = key.Find("data");
        ok = ok && full && full->type == SettingsKey::Type::Dword && full->bytes == std::vector<uint8_t>(4, 0);
        ok = ok && music && music->bytes == std::vector<uint8_t>(4, 0xFF);
        ok = ok && player && player->type == SettingsKey::Type::String &&
             player->bytes == std::vector<uint8_t>({'B', 'o', 0});
        ok = ok && data && data->type == SettingsKey::Type::Binary && data->bytes == scores;
        ok = ok && key.Find("SoundVolume") == nullptr;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SettingsStore, ADamagedFileIsMovedAsideAndTheKeyStartsEmpty) {
    const std::string path = SettingsKey::PathForKey(kOptions);
    WriteFile(path, "MORVESSA SETTINGS 1\ndword\tfullscreen\tnot a number\n");
    SettingsKey key;
    std::string problem;
    ASSERT_TRUE(key.Open(kOptions, &problem));
    EXPECT_NE(problem.find("moved aside"), std::string::npos) << problem;
    EXPECT_EQ(key.Find("fullscreen"), nullptr);
    EXPECT_EQ(ReadFile(path + ".damaged"), "MORVESSA SETTINGS 1\ndword\tfullscreen\tnot a number\n");
    const uint32_t one = 1;
    EXPECT_TRUE(key.Write("fullscreen", SettingsKey::Type::Dword, &one, 4, &problem));
    EXPECT_EQ(ReadFile(path), "MORVESSA SETTINGS 1\ndword\tfullscreen\t1\n");
}

TEST_F(SettingsStore, ATemporaryFileOfAnInterruptedWriteIsNotTheStore) {
    const std::string path = SettingsKey::PathForKey(kOptions);
    WriteFile(path, "MORVESSA SETTINGS 1\ndword\tSoundVolume\t40\n");
    WriteFile(path + ".tmp4242", "MORVESSA SETTINGS 1\ndword\tSoundVolume\t9");  // cut short
    SettingsKey key;
    std::string problem;
    ASSERT_TRUE(key.Open(kOptions, &problem));
    EXPECT_TRUE(problem.empty()) << problem;
    ASSERT_NE(key.Find("SoundVolume"), nullptr);
    EXPECT_EQ(key.Find("SoundVolume")->bytes, std::vector<uint8_t>({40, 0, 0, 0}));
}

TEST_F(SettingsStore, ParseRefusesDamage) {
    SettingsKey::Values values;
    for (const char* text : {"", "MORVESSA SETTINGS 2\n", "MORVESSA SETTINGS 1", "MORVESSA SETTINGS 1\nstring\tx\t4\n",
                             "MORVESSA SETTINGS 1\ndword\tx\t4294967296\n", "MORVESSA SETTINGS 1\nqword\tx\t1\n",
                             "MORVESSA SETTINGS 1\nbinary\tx\tzz\n", "MORVESSA SETTINGS 1\ndword\tx\t1"})
        EXPECT_FALSE(SettingsKey::Parse(text, &values)) << text;
    EXPECT_TRUE(SettingsKey::Parse("MORVESSA SETTINGS 1\nbinary\tempty\t\n", &values));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].second.bytes.empty());
}

TEST_F(SettingsStore, AFailedWriteIsReportedAndMemoryKeepsTheValue) {
    SettingsKey key;
    std::string problem;
    ASSERT_TRUE(key.Open(kOptions, &problem));
    std::filesystem::create_directories(SettingsKey::PathForKey(kOptions));  // a folder where the file goes
    const uint32_t five = 5;
    EXPECT_FALSE(key.Write("SoundVolume", SettingsKey::Type::Dword, &five, 4, &problem));
    EXPECT_FALSE(problem.empty());
    ASSERT_NE(key.Find("SoundVolume"), nullptr);
}

}  // namespace
