// Where a run reads and writes: a run folder stays as it is; anywhere else the installed data
// folder is entered and the user's folders take the log and the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "engine/scene/Engine.h"
#include "game/app/RunFolders.h"
#include "host/Files.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::ScopedWorkingDirectory;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kDataFromProgram = "../share/games/morvessa";

TEST(RunFolders, ARunFolderStaysAndAnythingElseUsesTheInstalledDataAndTheUserFolders) {
    const struct Case {
        const char* what;
        const char* startData;  // a file below the start folder (a folder when it ends in '/'), or null
        const char* prefix;     // the installed tree's prefix below the test folder, or null
        RunFolders::Choice choice;
    } cases[] = {
        {"a run folder", "Data/Levels/Morvessa.eed", "usr", RunFolders::Choice::RunFolder},
        {"a run folder in other letters", "data/levels/morvessa.eed", "usr", RunFolders::Choice::RunFolder},
        {"another folder", "notes.txt", "usr", RunFolders::Choice::InstalledData},
        // A home folder: desktops start programs there, and Data or data is a common name.
        {"a folder named Data", "Data/notes.txt", "usr", RunFolders::Choice::InstalledData},
        {"a folder named data", "data/", "usr", RunFolders::Choice::InstalledData},
        {"a Data tree with its Levels folder", "Data/Levels/", "usr", RunFolders::Choice::InstalledData},
        {"the episode's name taken by a folder", "Data/Levels/Morvessa.eed/", "usr",
         RunFolders::Choice::InstalledData},
        {"a moved prefix with a backslash in its name", nullptr, "opt/pre\\fix",
         RunFolders::Choice::InstalledData},
        {"no installed data", nullptr, nullptr, RunFolders::Choice::NoData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path start = dir / "start";
        std::filesystem::create_directories(start);
        if (c.startData && std::string(c.startData).back() == '/')
            std::filesystem::create_directories(start / c.startData);
        else if (c.startData)
            WriteFile(start / c.startData, "x");
        const std::filesystem::path prefix = dir / (c.prefix ? c.prefix : "usr");
        if (c.prefix) {
            WriteFile(prefix / "bin/morvessa", "");
            WriteFile(prefix / "share/games/morvessa/Data/Levels/Morvessa.eed", "x");
        }
        ScopedEnv home("HOME", dir.str() + "/home");
        ScopedEnv state("XDG_STATE_HOME", "");
        ScopedEnv config("XDG_CONFIG_HOME", "");
        Engine::ResetForTest();
        host::ForgetCachedListings();
        ScopedWorkingDirectory cwd(start);

        EXPECT_EQ(RunFolders::Choose((prefix / "bin/morvessa").string(), kDataFromProgram), c.choice);
        const std::string now = host::GetWorkingDirectory();
        if (c.choice == RunFolders::Choice::InstalledData) {
            EXPECT_EQ(now, std::filesystem::canonical(prefix / "share/games/morvessa").string() + "/");
        } else {
            EXPECT_EQ(now, std::filesystem::canonical(start).string() + "/");
        }
        if (c.choice == RunFolders::Choice::RunFolder) {
            EXPECT_TRUE(Engine::Output.workingDirectory);
        } else {
            EXPECT_FALSE(Engine::Output.workingDirectory);
            EXPECT_EQ(Engine::Output.log, dir.str() + "/home/.local/state/morvessa/");
            EXPECT_EQ(Engine::Output.screenshots, dir.str() + "/home/Pictures/Morvessa/");
        }
        Engine::ResetForTest();
    }
}

TEST(RunFolders, TheUserFoldersFollowTheEnvironment) {
    TempDir dir;
    WriteFile(dir / "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ScopedEnv home("HOME", dir.str());
    ScopedEnv state("XDG_STATE_HOME", dir.str() + "/state/");
    ScopedEnv config("XDG_CONFIG_HOME", dir.str() + "/config");
    Engine::ResetForTest();
    ScopedWorkingDirectory cwd(dir.path());
    EXPECT_EQ(RunFolders::Choose("/nowhere/bin/morvessa", kDataFromProgram), RunFolders::Choice::NoData);
    EXPECT_EQ(Engine::Output.log, dir.str() + "/state/morvessa/");
    EXPECT_EQ(Engine::Output.screenshots, dir.str() + "/Bilder/Morvessa/");
    Engine::ResetForTest();
}

}  // namespace
