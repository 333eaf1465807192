// The installed game: cmake --install into a temporary prefix that is then moved, the installed
// program started from another folder with a home of its own, the desktop's files checked by
// the desktop's own validators, and the Debian package that CPack makes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

constexpr const char* kAppId = "org.example.morvessa";
const fs::path kBuild = MORVESSA_BINARY_DIR;

struct Child {
    pid_t pid = -1;
};

// Starts a program (looked up on PATH when it names no folder) in `folder` with the environment
// given, or this process's own; standard output and standard error go to `output`, or standard
// error to `errors` when that is given.
Child Start(const std::vector<std::string>& args, const fs::path& folder, const fs::path& output,
            const std::vector<std::string>* env = nullptr, const fs::path* errors = nullptr) {
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env ? *env : std::vector<std::string>{};
    std::vector<char*> envp;
    for (std::string& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string err = errors ? errors->string() : std::string();
    if (errors)
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string dir = folder.string();
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), env ? envp.data() : environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit code, or a negative number for a child that could not start or was ended by a signal.
int Wait(const Child& child) {
    int status = 0;
    if (child.pid <= 0 || waitpid(child.pid, &status, 0) != child.pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Runs a program to its end; its output is left in `output`.
int RunToEnd(const std::vector<std::string>& args, const fs::path& output) {
    return Wait(Start(args, fs::current_path(), output));
}

// Every file and folder below a folder, links not followed.
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One install per test program, into a prefix that is moved afterwards: nothing in the installed
// program may depend on where it was installed.
class Installed : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        const fs::path prefix = *s_dir / "prefix";
        s_installRc = RunToEnd({MORVESSA_CMAKE, "--install", kBuild.string(), "--prefix", prefix.string()},
                               *s_dir / "install.txt");
        if (s_installRc == 0) fs::rename(prefix, Prefix());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_installRc, 0) << ReadFile(*s_dir / "install.txt"); }

    static fs::path Prefix() { return *s_dir / "moved"; }
    static fs::path DataFolder() { return Prefix() / "share/games/morvessa"; }

    static TempDir* s_dir;
    static int s_installRc;
};
TempDir* Installed::s_dir = nullptr;
int Installed::s_installRc = -1;

TEST_F(Installed, TheTreeHoldsTheProgramItsDataAndTheDesktopFiles) {
    std::vector<std::string> files = {
        "bin/morvessa",
        "share/games/morvessa/lang.dat",
        "share/games/morvessa/game.dat",
        "share/games/morvessa/Data/Levels/Morvessa.eed",
        "share/games/morvessa/Data/talvorin-web.url",
        "share/games/morvessa/Data/Library/Font/Tahoma.ttf.copyright",
        std::string("share/applications/") + kAppId + ".desktop",
        std::string("share/metainfo/") + kAppId + ".metainfo.xml",
        "share/man/man6/morvessa.6.gz",
    };
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
        files.push_back(std::string("share/icons/hicolor/") + size + "/apps/" + kAppId + ".png");
    for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    EXPECT_EQ(fs::status(Prefix() / "bin/morvessa").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);

    // The fonts are the system's own files, linked.
    const struct {
        const char* name;
        const char* target;
    } fonts[] = {{"Tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                 {"rodazuv.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}};
    for (const auto& font : fonts) {
        const fs::path link = DataFolder() / "Data/Library/Font" / font.name;
        ASSERT_TRUE(fs::is_symlink(link)) << font.name;
        EXPECT_EQ(fs::read_symlink(link), font.target);
    }
    EXPECT_FALSE(fs::exists(DataFolder() / "morvessa")) << "the program lies in bin/ only";
}

// The exit code of a child that ends within `seconds`; one still running then is killed, and the
// code is -3000.
int WaitAtMost(const Child& child, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2000;
        if (done < 0) return -1000;
        usleep(10000);
    }
    kill(child.pid, SIGKILL);
    Wait(child);
    return -3000;
}

// Whether the log at `logPath` comes to the main menu within ten seconds.
bool ReachesTheMainMenu(const fs::path& logPath) {
    for (int i = 0; i < 1000; ++i) {
        if (ReadFile(logPath).find("Change level to 'Level_00_00'") != std::string::npos) return true;
        usleep(10000);
    }
    return false;
}

// A home of its own and a runtime folder of the user's alone (so the single-instance lock is the
// run's own), and the environment of a start with SDL's dummy drivers.
struct OwnHome {
    TempDir dir;
    fs::path home = dir / "home";
    fs::path runtime = dir / "runtime";
    OwnHome() {
        fs::create_directories(home);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }
    std::vector<std::string> Environment(const std::string& morePath = "") const {
        return {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(), "SDL_VIDEODRIVER=dummy",
                "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin" + morePath};
    }
};

// The installed game started in `start` with `home` as its home, up to its main menu; the log's
// text is left in `log`.
Child StartToMainMenu(const fs::path& home, const fs::path& start, const fs::path& runtime,
                      const fs::path& program, const fs::path& output, std::string* log) {
    for (const fs::path& folder : {home, start, runtime}) fs::create_directories(folder);
    // A runtime folder that others may enter is not used for the single-instance lock: this one is
    // the user's alone, so the lock is this test's own and no copy started by another test holds it.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(),
                                          "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                          "PATH=/usr/bin:/bin"};
    const Child game = Start({program.string()}, start, output, &env);
    const fs::path logPath = home / ".local/state/morvessa/Log000.txt";
    EXPECT_TRUE(game.pid > 0 && ReachesTheMainMenu(logPath)) << ReadFile(logPath) << ReadFile(output);
    *log = ReadFile(logPath);
    return game;
}

// Started from another folder, the installed game reads its installed data and writes its log
// under the home's state folder and its settings under the home's configuration folder: nothing
// goes into the folder it was started from or into the installed tree.
TEST_F(Installed, StartedElsewhereItReachesTheMainMenuAndWritesOnlyIntoItsHome) {
    const fs::path home = *s_dir / "home";
    const fs::path start = *s_dir / "start";
    const std::vector<std::string> installedBefore = Tree(Prefix());
    const fs::path output = *s_dir / "output.txt";
    std::string log;
    const Child game =
        StartToMainMenu(home, start, *s_dir / "runtime", Prefix() / "bin/morvessa", output, &log);
    ASSERT_GT(game.pid, 0);
    EXPECT_NE(log.find("Working directory: " + fs::canonical(DataFolder()).string() + "\\"),
              std::string::npos)
        << log;
    for (const char* fault : {"File not found", "Text not found", "failed to open", "Start-up failed"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;

    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    EXPECT_EQ(Wait(game), 0) << ReadFile(output);
    EXPECT_TRUE(fs::is_empty(start)) << "the folder it was started from";
    EXPECT_EQ(Tree(Prefix()), installedBefore) << "the installed tree";
    EXPECT_NE(ReadFile(home / ".config/Talvorin/Morvessa/Options").find("SoundVolume"), std::string::npos);
}

// The settings a player made read-only stay as they are, and settings that a dotfile manager
// links into the configuration folder are saved where the link leads, the link kept.
TEST_F(Installed, SavesKeepAReadOnlyFileAndWriteThroughALink) {
    const fs::path home = *s_dir / "saves-home";
    const fs::path settings = home / ".config/Talvorin/Morvessa";
    const fs::path dotfiles = home / "dotfiles";
    const std::string options = "MORVESSA SETTINGS 1\ndword\tfullscreen\t0\n";
    fs::create_directories(settings);
    fs::create_directories(dotfiles);
    testing_support::WriteFile(settings / "Options", options);
    fs::permissions(settings / "Options", fs::perms(0444));
    testing_support::WriteFile(dotfiles / "Scores", "MORVESSA SETTINGS 1\n");
    fs::create_symlink("../../../dotfiles/Scores", settings / "Scores");
    const fs::path output = *s_dir / "saves-output.txt";
    std::string log;
    const Child game = StartToMainMenu(home, *s_dir / "saves-start", *s_dir / "runtime",
                                       Prefix() / "bin/morvessa", output, &log);
    ASSERT_GT(game.pid, 0);
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    EXPECT_EQ(Wait(game), 0) << ReadFile(output);

    EXPECT_EQ(ReadFile(settings / "Options"), options);
    EXPECT_EQ(fs::status(settings / "Options").permissions(), fs::perms(0444));
    log = ReadFile(home / ".local/state/morvessa/Log000.txt");
    EXPECT_NE(log.find("Options: Permission denied"), std::string::npos) << log;
    ASSERT_TRUE(fs::is_symlink(settings / "Scores"));
    EXPECT_EQ(fs::read_symlink(settings / "Scores"), "../../../dotfiles/Scores");
    EXPECT_NE(ReadFile(dotfiles / "Scores").find("binary\tdata\t"), std::string::npos)
        << ReadFile(dotfiles / "Scores");
    EXPECT_EQ(std::distance(fs::directory_iterator(settings), {}), 2) << "only Options and the link";
    EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), {}), 1) << "only the linked file";
}

// Desktops start programs in the home folder, and data or Data is a common name for a folder of
// one's own: the installed game started there still reads its installed data, writes nothing
// into that folder, and, with all well, says nothing on the terminal.
TEST_F(Installed, StartedInAHomeHoldingDataFoldersItReachesTheMainMenuAndSaysNothing) {
    OwnHome own;
    for (const char* file : {"data/notes.txt", "Data/Levels/notes.txt"})
        testing_support::WriteFile(own.home / file, "mine");
    const std::vector<std::string> env = own.Environment();
    const fs::path output = own.dir / "output.txt";
    const Child game = Start({(Prefix() / "bin/morvessa").string()}, own.home, output, &env);
    ASSERT_GT(game.pid, 0);
    const fs::path logPath = own.home / ".local/state/morvessa/Log000.txt";
    const bool reached = ReachesTheMainMenu(logPath);
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    EXPECT_EQ(WaitAtMost(game, 10), 0) << ReadFile(output);
    EXPECT_TRUE(reached) << ReadFile(logPath) << ReadFile(output);
    EXPECT_NE(ReadFile(logPath).find("Working directory: " + fs::canonical(DataFolder()).string() + "\\"),
              std::string::npos)
        << ReadFile(logPath);
    EXPECT_FALSE(fs::exists(own.home / "Log000.txt")) << "the home folder is no run folder";
    EXPECT_EQ(ReadFile(output), "") << "what the terminal showed";
}

// Without a display (none named, no driver chosen) the game says so in one line and ends with 1
// before it writes anything, holding no lock: a start with a display right after comes up, and is
// not told that a copy is already running.
TEST_F(Installed, WithoutADisplayItSaysSoInOneLineAndAStartRightAfterWorks) {
    OwnHome own;
    std::vector<std::string> env;
    for (const std::string& entry : own.Environment())
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(entry);
    const fs::path output = own.dir / "output.txt";
    const Child unseen = Start({(Prefix() / "bin/morvessa").string()}, own.home, output, &env);
    ASSERT_GT(unseen.pid, 0);
    EXPECT_EQ(WaitAtMost(unseen, 20), 1);
    const std::string told = ReadFile(output);
    EXPECT_EQ(told.rfind("Morvessa cannot start: no display", 0), 0u) << told;
    EXPECT_NE(told.find("DISPLAY"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_TRUE(fs::is_empty(own.home)) << "no log, no settings";

    const std::vector<std::string> withDisplay = own.Environment();
    const Child game = Start({(Prefix() / "bin/morvessa").string()}, own.home, output, &withDisplay);
    ASSERT_GT(game.pid, 0);
    const bool reached = ReachesTheMainMenu(own.home / ".local/state/morvessa/Log000.txt");
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    EXPECT_EQ(WaitAtMost(game, 10), 0) << ReadFile(output);
    EXPECT_TRUE(reached) << ReadFile(output);
    EXPECT_EQ(ReadFile(output), "");
}

// The two standard options answer and end at once, and anything else is refused with the usage:
// neither starts the game, so the home and the runtime folder stay empty (no log, no settings, no
// lock). A game that started would be killed after 20 s.
TEST_F(Installed, HelpVersionAndABadOptionAnswerWithoutStartingTheGame) {
    const struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* outStart;  // the beginning of the standard output
        const char* errStart;  // the beginning of the standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: morvessa [OPTION]\n", ""},
        {{"--version"}, 0, "morvessa ", ""},
        {{"--frobnicate"}, 2, "", "morvessa: unknown option '--frobnicate'\nUsage: morvessa [OPTION]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        OwnHome own;
        const std::vector<std::string> env = own.Environment();
        const fs::path out = own.dir / "out.txt";
        const fs::path err = own.dir / "err.txt";
        std::vector<std::string> args = {(Prefix() / "bin/morvessa").string()};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const Child game = Start(args, own.home, out, &env, &err);
        ASSERT_GT(game.pid, 0);
        EXPECT_EQ(WaitAtMost(game, 20), c.exitCode);
        const std::string stdoutText = ReadFile(out);
        const std::string stderrText = ReadFile(err);
        EXPECT_EQ(stdoutText.rfind(c.outStart, 0), 0u) << stdoutText;
        EXPECT_EQ(stderrText.rfind(c.errStart, 0), 0u) << stderrText;
        if (!*c.outStart) {
            EXPECT_EQ(stdoutText, "");
        }
        if (!*c.errStart) {
            EXPECT_EQ(stderrText, "");
        }
        if (c.words[0] == "--version") {
            const std::string version = stdoutText.substr(std::string("morvessa ").size());
            EXPECT_TRUE(!version.empty() && version.back() == '\n' &&
                        version.find_first_not_of("0123456789.\n") == std::string::npos)
                << stdoutText;
        }
        EXPECT_TRUE(fs::is_empty(own.home)) << "home";
        EXPECT_TRUE(fs::is_empty(own.runtime)) << "runtime folder";
    }
}

TEST_F(Installed, DesktopFilesPassTheDesktopsValidators) {
    const fs::path output = *s_dir / "validate.txt";
    const std::string desktop =
        (Prefix() / "share/applications" / (std::string(kAppId) + ".desktop")).string();
    EXPECT_EQ(RunToEnd({"desktop-file-validate", desktop}, output), 0)
        << ReadFile(output) << "(desktop-file-validate comes with desktop-file-utils: scripts/setup)";
    const std::string metainfo =
        (Prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")).string();
    EXPECT_EQ(RunToEnd({"appstreamcli", "validate", "--no-net", metainfo}, output), 0)
        << ReadFile(output) << "(appstreamcli comes with appstream: scripts/setup)";
    const std::string report = ReadFile(output);
    EXPECT_EQ(report.find("W:"), std::string::npos) << report;

    // What a distribution reads of it: the licence and this release.
    const std::string text = ReadFile(metainfo);
    EXPECT_NE(text.find("<project_license>MIT</project_license>"), std::string::npos) << text;
    EXPECT_NE(text.find("<release version=\"" MORVESSA_VERSION "\" date=\""), std::string::npos) << text;
}

// The Debian package, made once for the tests that look at it.
class DebianPackage : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        const fs::path packages = *s_dir / "deb";
        s_cpackRc = RunToEnd({MORVESSA_CPACK, "--config", (kBuild / "CPackConfig.cmake").string(), "-G",
                              "DEB", "-B", packages.string()},
                             *s_dir / "cpack.txt");
        for (const auto& entry : fs::directory_iterator(packages))
            if (entry.path().extension() == ".deb") s_deb = new fs::path(entry.path());
    }
    static void TearDownTestSuite() {
        delete s_deb;
        s_deb = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(s_cpackRc, 0) << ReadFile(*s_dir / "cpack.txt");
        ASSERT_NE(s_deb, nullptr) << ReadFile(*s_dir / "cpack.txt");
    }
    // What a command says about the package.
    static std::string Ask(const std::vector<std::string>& args) {
        const fs::path output = *s_dir / "ask.txt";
        EXPECT_EQ(RunToEnd(args, output), 0) << ReadFile(output);
        return ReadFile(output);
    }

    static TempDir* s_dir;
    static fs::path* s_deb;
    static int s_cpackRc;
};
TempDir* DebianPackage::s_dir = nullptr;
fs::path* DebianPackage::s_deb = nullptr;
int DebianPackage::s_cpackRc = -1;

TEST_F(DebianPackage, HoldsTheProgramTheDataTheDesktopEntryAndTheLicence) {
    const std::string contents = Ask({"dpkg-deb", "--contents", s_deb->string()});
    for (const std::string& entry :
         {std::string("./usr/games/morvessa\n"), std::string("./usr/share/games/morvessa/game.dat\n"),
          std::string("./usr/share/games/morvessa/lang.dat\n"),
          std::string("./usr/share/games/morvessa/Data/Levels/Morvessa.eed\n"),
          std::string("./usr/share/applications/") + kAppId + ".desktop\n",
          std::string("./usr/share/doc/morvessa/copyright\n"),
          std::string("./usr/share/doc/morvessa/changelog.gz\n"),
          std::string("./usr/share/games/morvessa/Data/Library/Font/Tahoma.ttf -> "
                      "../../../../../fonts/truetype/dejavu/DejaVuSans.ttf\n"),
          std::string("./usr/share/games/morvessa/Data/Library/Font/rodazuv.ttf -> "
                      "../../../../../fonts/truetype/comfortaa/Comfortaa-Bold.ttf\n")})
        EXPECT_NE(contents.find(entry), std::string::npos) << entry << contents;
    EXPECT_EQ(contents.find("./usr/bin/"), std::string::npos) << contents;

    const std::string depends = Ask({"dpkg-deb", "--field", s_deb->string(), "Depends"});
    for (const char* package :
         {"fonts-dejavu-core", "fonts-comfortaa", "xdg-utils", "libsdl2-2.0-0", "libopenmpt0"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << ": " << depends;

    const fs::path root = *s_dir / "root";
    Ask({"dpkg-deb", "--extract", s_deb->string(), root.string()});
    const std::string copyright = ReadFile(root / "usr/share/doc/morvessa/copyright");
    EXPECT_NE(copyright.find("License: Expat\n"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("Files: *\n"), std::string::npos) << copyright;
}

// Debian's own checker, as the distribution runs it on its packages: no error and no warning.
TEST_F(DebianPackage, LintianFindsNothingWrong) {
    const fs::path output = *s_dir / "lintian.txt";
    const int rc = RunToEnd({"lintian", "--fail-on", "error,warning", s_deb->string()}, output);
    const std::string report = ReadFile(output);
    EXPECT_EQ(rc, 0) << report << "(lintian comes with lintian: scripts/setup test)";
    for (const char* level : {"\nE: ", "\nW: "})
        EXPECT_EQ(("\n" + report).find(level), std::string::npos) << report;
}

// The package unpacked, with the system's fonts where its links lead: the desktop entry's command,
// looked up on a PATH that holds the package's games folder as Debian's does /usr/games, starts the
// game to its main menu.
TEST_F(DebianPackage, TheDesktopEntryStartsTheProgramInGames) {
    const fs::path root = *s_dir / "started";
    Ask({"dpkg-deb", "--extract", s_deb->string(), root.string()});
    fs::create_directory_symlink("/usr/share/fonts", root / "usr/share/fonts");
    const std::string entry = ReadFile(root / "usr/share/applications" / (std::string(kAppId) + ".desktop"));
    const size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entry;
    const std::string command = entry.substr(exec + 6, entry.find('\n', exec + 6) - exec - 6);
    ASSERT_EQ(command.find(' '), std::string::npos) << "a command without arguments: " << command;

    OwnHome own;
    const std::vector<std::string> env = own.Environment(":" + (root / "usr/games").string());
    // Looked up as a desktop does, on the PATH it gives the program (posix_spawnp would use ours).
    fs::path program;
    for (const char* folder : {"/usr/bin", "/bin"})
        if (fs::exists(fs::path(folder) / command)) program = fs::path(folder) / command;
    if (program.empty() && fs::exists(root / "usr/games" / command)) program = root / "usr/games" / command;
    ASSERT_EQ(program, root / "usr/games" / command) << "found first on the PATH";
    const fs::path output = *s_dir / "started.txt";
    const Child game = Start({program.string()}, own.home, output, &env);
    ASSERT_GT(game.pid, 0);
    const fs::path logPath = own.home / ".local/state/morvessa/Log000.txt";
    EXPECT_TRUE(ReachesTheMainMenu(logPath)) << ReadFile(logPath) << ReadFile(output);
    const std::string log = ReadFile(logPath);
    EXPECT_NE(
        log.find("Working directory: " + fs::canonical(root / "usr/share/games/morvessa").string() + "\\"),
        std::string::npos)
        << log;
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    EXPECT_EQ(Wait(game), 0) << ReadFile(output);
}

}  // namespace
