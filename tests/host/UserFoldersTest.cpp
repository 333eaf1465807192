// The user's folders: the environment, the desktop's user-dirs.dirs and their fallbacks.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "host/UserFolders.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(UserFolders, StateFolderFromTheEnvironmentOrBelowHome) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    const struct Case {
        const char* xdgStateHome;
        std::string expected;
    } cases[] = {
        {"/srv/state", "/srv/state"},
        {"relative/state", home + "/.local/state"},  // not an absolute path: ignored
        {"", home + "/.local/state"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgStateHome);
        ScopedEnv state("XDG_STATE_HOME", c.xdgStateHome);
        EXPECT_EQ(host::UserStateFolder(), c.expected);
    }
}

TEST(UserFolders, ConfigurationFolderFromTheEnvironmentOrBelowHome) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/');
    const std::string databaseHome = entry->pw_dir;
    const std::optional<std::string> unset;
    const struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/srv/config", home, "/srv/config"},
        {"relative/config", home, home + "/.config"},  // not an absolute path: ignored
        {unset, home, home + "/.config"},
        {unset, unset, databaseHome + "/.config"},
        {"", "", databaseHome + "/.config"},
        {unset, "relative/home", databaseHome + "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_CONFIG_HOME " + c.xdg.value_or("unset") + ", HOME " + c.home.value_or("unset"));
        ScopedEnv setXdg("XDG_CONFIG_HOME", c.xdg), setHome("HOME", c.home);
        EXPECT_EQ(host::UserConfigFolder(), c.expected);
    }
}

// user-dirs.dirs holds shell assignments as xdg-user-dirs-update writes them.
TEST(UserFolders, PicturesFolderAsTheDesktopNamesIt) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    const struct Case {
        const char* what;
        const char* file;  // null: no file
        std::string expected;
    } cases[] = {
        {"no file", nullptr, home + "/Pictures"},
        {"below home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pictures/\"\n", "/srv/pictures"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME\"", home},
        {"among others, the last one counting",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_PICTURES_DIR = "
         "\"$HOME/Old\"\nXDG_PICTURES_DIRS=\"/elsewhere\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
         home + "/New"},
        {"escaped characters", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"\n", home + "/My \"Pics\" $1"},
        {"relative", "XDG_PICTURES_DIR=\"Pictures2\"\n", home + "/Pictures"},
        {"another variable", "XDG_PICTURES_DIR=\"$HOMEWORK/p\"\n", home + "/Pictures"},
        {"no closing quote", "XDG_PICTURES_DIR=\"$HOME/Open\n", home + "/Pictures"},
    };
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv config("XDG_CONFIG_HOME", dir.str() + "/config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "config");
        if (c.file) WriteFile(dir / "config/user-dirs.dirs", c.file);
        EXPECT_EQ(host::UserPicturesFolder(), c.expected);
    }
}

TEST(UserFolders, APipeForUserDirsIsNotWaitedOn) {
    TempDir dir;
    ScopedEnv homeEnv("HOME", dir.str());
    ScopedEnv config("XDG_CONFIG_HOME", dir.str());
    ASSERT_EQ(mkfifo((dir / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(host::UserPicturesFolder(), dir.str() + "/Pictures");
}

TEST(UserFolders, ProgramPathNamesTheRunningProgram) {
    const std::string path = host::ProgramPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "tests_host");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
