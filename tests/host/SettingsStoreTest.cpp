#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "TestSupport.h"
#include "host/SettingsStore.h"

using host::SettingsKey;
using testing_support::EndedProcess;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

constexpr const char* kOptions = "Software\\Talvorin\\Morvessa\\Options";

// The bytes of "SoundVolume" in the options key opened afresh, which must open without a problem;
// empty when absent.
std::vector<uint8_t> SoundVolumeOnOpen() {
    SettingsKey key;
    std::string problem;
    EXPECT_TRUE(key.Open(kOptions, &problem));
    EXPECT_TRUE(problem.empty()) << problem;
    const SettingsKey::Value* value = key.Find("SoundVolume");
    return value ? value->bytes : std::vector<uint8_t>();
}

class SettingsStore : public ::testing::Test {
  protected:
    TempDir m_dir;
    ScopedEnv m_env{"XDG_CONFIG_HOME", m_dir.str()};
};

TEST_F(SettingsStore, KeysMapToFilesUnderTheConfigurationFolder) {
    EXPECT_EQ(SettingsKey::PathForKey(kOptions), m_dir.str() + "/Talvorin/Morvessa/Options");
    EXPECT_EQ(SettingsKey::PathForKey("Software\\Talvorin\\Morvessa\\Scores"),
              m_dir.str() + "/Talvorin/Morvessa/Scores");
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
        ASSERT_TRUE(
            key.Write("Player", SettingsKey::Type::String, "Bo", 3, &problem));  // the last write wins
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
        ok =
            ok && full && full->type == SettingsKey::Type::Dword && full->bytes == std::vector<uint8_t>(4, 0);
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
    EXPECT_EQ(SoundVolumeOnOpen(), std::vector<uint8_t>({40, 0, 0, 0}));
}

TEST_F(SettingsStore, ParseRefusesDamage) {
    SettingsKey::Values values;
    for (const char* text :
         {"", "MORVESSA SETTINGS 2\n", "MORVESSA SETTINGS 1", "MORVESSA SETTINGS 1\nstring\tx\t4\n",
          "MORVESSA SETTINGS 1\ndword\tx\t4294967296\n", "MORVESSA SETTINGS 1\nqword\tx\t1\n",
          "MORVESSA SETTINGS 1\nbinary\tx\tzz\n", "MORVESSA SETTINGS 1\ndword\tx\t1"})
        EXPECT_FALSE(SettingsKey::Parse(text, &values)) << text;
    EXPECT_TRUE(SettingsKey::Parse("MORVESSA SETTINGS 1\nbinary\tempty\t\n", &values));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].second.bytes.empty());
}

// A file beyond the store's bounds is damage, moved aside as any other: however large or
// crafted it is, opening the key takes no longer than a file the program writes.
TEST_F(SettingsStore, AFileBeyondTheBoundsIsDamage) {
    // Names "v0", "v1", ..., each filled with 'n' to at least `nameBytes`.
    auto name = [](size_t i, size_t nameBytes) {
        std::string text = "v" + std::to_string(i);
        text.resize(std::max(text.size(), nameBytes), 'n');
        return text;
    };
    auto dwords = [&](size_t count, size_t nameBytes) {
        std::string text = "MORVESSA SETTINGS 1\n";
        for (size_t i = 0; i < count; ++i) text += "dword\t" + name(i, nameBytes) + "\t1\n";
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string first;  // the first value's name
        bool kept;
    };
    const size_t longest = SettingsKey::kMaxNameBytes;
    const Case cases[] = {
        {"as many values as the bound allows", dwords(SettingsKey::kMaxValues, 1), "v0", true},
        {"one value more", dwords(SettingsKey::kMaxValues + 1, 1), "v0", false},
        {"sixty thousand values", dwords(60000, 1), "v0", false},
        {"a name as long as the bound allows", dwords(1, longest), name(0, longest), true},
        {"a longer name", dwords(1, longest + 1), name(0, longest + 1), false},
        {"a file larger than the bound",
         "MORVESSA SETTINGS 1\nbinary\tv0\t" + std::string(SettingsKey::kMaxFileBytes, '0') + "\n", "v0",
         false},
    };
    const std::string path = SettingsKey::PathForKey(kOptions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        WriteFile(path, c.text);
        SettingsKey key;
        std::string problem;
        ASSERT_TRUE(key.Open(kOptions, &problem));
        EXPECT_EQ(problem.empty(), c.kept) << problem;
        EXPECT_EQ(key.Find(c.first) != nullptr, c.kept);
        EXPECT_EQ(std::filesystem::exists(path + ".damaged"), !c.kept);
    }
}

// Writes never make a file that the next start would take for damage.
TEST_F(SettingsStore, AWriteBeyondTheBoundsIsRefusedAndChangesNothing) {
    SettingsKey key;
    std::string problem;
    ASSERT_TRUE(key.Open(kOptions, &problem));
    const uint32_t one = 1;
    key.HoldWrites();
    for (size_t i = 0; i < SettingsKey::kMaxValues; ++i)
        ASSERT_TRUE(key.Write("v" + std::to_string(i), SettingsKey::Type::Dword, &one, 4, &problem))
            << problem;
    ASSERT_TRUE(key.ReleaseWrites(&problem)) << problem;
    const std::string path = SettingsKey::PathForKey(kOptions);
    const std::string full = ReadFile(path);
    const std::vector<uint8_t> large(SettingsKey::kMaxFileBytes / 2);
    const std::string longName(SettingsKey::kMaxNameBytes + 1, 'n');
    struct Case {
        const char* what;
        std::string name;
        const std::vector<uint8_t>* bytes;
    };
    const std::vector<uint8_t> four(4);
    const Case cases[] = {
        {"one value more", "another", &four},
        {"a name too long", longName, &four},
        {"a value that makes the file too large", "v0", &large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        problem.clear();
        EXPECT_FALSE(
            key.Write(c.name, SettingsKey::Type::Binary, c.bytes->data(), c.bytes->size(), &problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(ReadFile(path), full);
    }
    ASSERT_NE(key.Find("v0"), nullptr);
    EXPECT_EQ(key.Find("v0")->bytes.size(), 4u);
    EXPECT_EQ(key.Find("another"), nullptr);
}

// The configuration folder is a path of the machine: a backslash in it is a letter of a folder's
// name, as the shell wrote it, and a good store there is read as it is.
TEST(SettingsStoreFolder, ABackslashInTheConfigurationFolderIsPartOfItsName) {
    TempDir dir;
    struct Case {
        const char* what;
        std::optional<std::string> xdg;   // nothing: unset
        std::optional<std::string> home;  // nothing: unset
        std::filesystem::path file;
    };
    const std::string xdg = dir.str() + "/con\\fig";
    const std::string home = dir.str() + "/ho\\me";
    const Case cases[] = {
        {"XDG_CONFIG_HOME", xdg, std::nullopt, dir / "con\\fig/Talvorin/Morvessa/Options"},
        {"HOME", std::nullopt, home, dir / "ho\\me/.config/Talvorin/Morvessa/Options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv setXdg("XDG_CONFIG_HOME", c.xdg), setHome("HOME", c.home);
        EXPECT_EQ(SettingsKey::PathForKey(kOptions), c.file.string());
        WriteFile(c.file, "MORVESSA SETTINGS 1\ndword\tSoundVolume\t40\n");
        for (int run = 0; run < 2; ++run) EXPECT_EQ(SoundVolumeOnOpen(), std::vector<uint8_t>({40, 0, 0, 0}));
        EXPECT_FALSE(std::filesystem::exists(c.file.string() + ".damaged"));
    }
}

// Without an absolute configuration or home folder in the environment, the store lies below the
// home of the user's entry in the password database, never below the working directory.
TEST(SettingsStoreFolder, WithoutAnAbsoluteHomeTheStoreLiesInThePasswordDatabasesHome) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/');
    const std::string expected = std::string(entry->pw_dir) + "/.config/Talvorin/Morvessa/Options";
    const std::optional<std::string> unset;
    struct Case {
        std::optional<std::string> xdg, home;
    };
    const Case cases[] = {
        {unset, unset}, {unset, ""}, {unset, "rel/dir"}, {"", unset}, {"rel/config", ""}, {"config", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CONFIG_HOME " + c.xdg.value_or("unset") + ", HOME " + c.home.value_or("unset"));
        ScopedEnv setXdg("XDG_CONFIG_HOME", c.xdg), setHome("HOME", c.home);
        EXPECT_EQ(SettingsKey::PathForKey(kOptions), expected);
    }
}

// A writer killed between creating its temporary file and renaming it leaves the file behind;
// opening the key removes those of processes that no longer run, and nothing else.
TEST_F(SettingsStore, LeftoversOfWritersThatNoLongerRunAreRemovedOnOpen) {
    const std::string path = SettingsKey::PathForKey(kOptions);
    const std::string ended = std::to_string(EndedProcess());
    WriteFile(path, "MORVESSA SETTINGS 1\ndword\tSoundVolume\t40\n");
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"Options.tmp" + ended, true},
        {"Options.tmp" + ended + "-0", true},
        {"Options.tmp" + std::to_string(getpid()), true},  // this process writes none while it opens
        {"Options.tmp1", false},                           // a process that runs
        {"Options.tmp" + ended + "x", false},
        {"Options.tmp", false},
        {"Options.tmp-" + ended, false},
        {"Scores.tmp" + ended, false},  // another key's: removed when that key is opened
        {"Scores.tmp" + ended + "-1", false},
        {"Other.tmp" + ended, false},
    };
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const Case& c : cases) WriteFile(folder / c.name, "MORVESSA SETTINGS 1\ndword\tSoundVolume\t9");
    EXPECT_EQ(SoundVolumeOnOpen(), std::vector<uint8_t>({40, 0, 0, 0}));
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
}

// Held writes stay in memory; the release writes the file once, atomically, so a process that
// ends before it leaves the old file whole.
TEST_F(SettingsStore, HeldWritesReachTheDiskInOneWriteWhenReleased) {
    const std::string path = SettingsKey::PathForKey(kOptions);
    const std::string old = "MORVESSA SETTINGS 1\ndword\tSoundVolume\t40\n";
    WriteFile(path, old);
    const uint32_t values[] = {10, 20, 30};
    const pid_t child = fork();
    if (child == 0) {
        SettingsKey key;
        std::string problem;
        bool ok = key.Open(kOptions, &problem);
        key.HoldWrites();
        for (uint32_t value : values)
            ok = key.Write("SoundVolume", SettingsKey::Type::Dword, &value, 4, &problem) && ok;
        ok = key.Find("SoundVolume") && key.Find("SoundVolume")->bytes[0] == 30 && ok;
        _exit(ok ? 0 : 1);  // ends without releasing
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), old);

    SettingsKey key;
    std::string problem;
    ASSERT_TRUE(key.Open(kOptions, &problem));
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    key.HoldWrites();
    for (uint32_t value : values) {
        ASSERT_TRUE(key.Write("SoundVolume", SettingsKey::Type::Dword, &value, 4, &problem));
        ASSERT_TRUE(key.Write("MusicVolume", SettingsKey::Type::Dword, &value, 4, &problem));
    }
    struct stat held {};
    ASSERT_EQ(stat(path.c_str(), &held), 0);
    EXPECT_EQ(held.st_ino, before.st_ino) << "no file was written while held";
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(key.ReleaseWrites(&problem)) << problem;
    EXPECT_EQ(ReadFile(path), "MORVESSA SETTINGS 1\ndword\tSoundVolume\t30\ndword\tMusicVolume\t30\n");
    // Released, every write goes to disk at once again.
    const uint32_t five = 5;
    ASSERT_TRUE(key.Write("fullscreen", SettingsKey::Type::Dword, &five, 4, &problem));
    EXPECT_NE(ReadFile(path).find("fullscreen\t5"), std::string::npos);
}

// A write respects the store's file as an editor's save does: one made read-only is kept and the
// write reported; one reached through a link (as dotfile managers make them) is written where the
// link leads and the link stays; the file keeps the permissions it was given.
TEST_F(SettingsStore, WritesRespectTheFileTheyReplace) {
    namespace fs = std::filesystem;
    const std::string path = SettingsKey::PathForKey(kOptions);
    const fs::path dotfiles = m_dir / "dotfiles";
    const std::string old = "MORVESSA SETTINGS 1\ndword\tSoundVolume\t40\n";
    const std::string written = "MORVESSA SETTINGS 1\ndword\tSoundVolume\t5\n";
    struct Case {
        const char* what;
        fs::perms mode;
        bool linked;
        bool ok;
    };
    const Case cases[] = {
        {"read-only", fs::perms(0444), false, false},
        {"read-only through a link", fs::perms(0444), true, false},
        {"readable by the group", fs::perms(0640), false, true},
        {"through a link", fs::perms(0600), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "Talvorin");
        fs::remove_all(dotfiles);
        const fs::path file = c.linked ? dotfiles / "Options" : fs::path(path);
        WriteFile(file, old);
        fs::permissions(file, c.mode);
        if (c.linked) {
            fs::create_directories(fs::path(path).parent_path());
            fs::create_symlink(file, path);
        }
        SettingsKey key;
        std::string problem;
        ASSERT_TRUE(key.Open(kOptions, &problem)) << problem;
        const uint32_t five = 5;
        EXPECT_EQ(key.Write("SoundVolume", SettingsKey::Type::Dword, &five, 4, &problem), c.ok);
        EXPECT_EQ(problem, c.ok ? "" : "cannot write " + path + ": Permission denied");
        EXPECT_EQ(ReadFile(file), c.ok ? written : old);
        EXPECT_EQ(fs::status(file).permissions(), c.mode);
        EXPECT_EQ(fs::is_symlink(path), c.linked);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1)
            << "only the file";
        if (c.linked) {
            EXPECT_EQ(fs::read_symlink(path), file);
            EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), {}), 1) << "only the file";
        }
    }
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
