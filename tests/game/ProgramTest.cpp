// The built program itself, started as a child with SDL's dummy drivers in a copy of the built run
// folder's data, as a player starts it in the run folder: its log goes to the copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

const std::filesystem::path kProgram = std::filesystem::path(MORVESSA_BINARY_DIR) / "run" / "morvessa";

class Program : public testing::Test {
  protected:
    // The runtime folder is the user's alone, as the lock asks of one it uses: so the lock is this
    // test's own, and no copy that another test starts holds it.
    void SetUp() override {
        testing_support::CopyRunFolderData(runFolder);
        std::filesystem::create_directories(dir / "runtime");
        std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }

    std::vector<std::string> Environment() const {
        return {"XDG_CONFIG_HOME=" + (dir / "config").string(),
                "XDG_RUNTIME_DIR=" + (dir / "runtime").string(), "SDL_VIDEODRIVER=dummy",
                "SDL_AUDIODRIVER=dummy", "HOME=" + dir.str()};
    }

    // Starts build/run/morvessa in the test's run folder, its standard error going to `errName` in
    // the test's folder; returns its process id.
    pid_t Start(const char* errName = "stderr.txt") { return Start(Environment(), errName); }
    pid_t Start(std::vector<std::string> env, const char* errName = "stderr.txt") {
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = kProgram.string();
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string runDir = runFolder.string();
        const std::string errPath = (dir / errName).string();
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, runDir.c_str());
        pid_t pid = 0;
        const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return result == 0 ? pid : -1;
    }

    // Its exit code; a program still running after 20 s is ended (-3000).
    static int WaitFor(pid_t pid) {
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 2000 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(10000);
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -3000;
        }
        if (ended != pid) return -1000;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }

    TempDir dir;
    const std::filesystem::path runFolder = dir / "run";
};

// One run of the program, as a player starts it: it reaches the main menu with every file it
// asks for, a second copy ends at once, and SIGTERM leads through the exit steps.
TEST_F(Program, InTheRunFolderReachesTheMainMenuAndEndsCleanlyOnSigterm) {
    const std::filesystem::path logPath = runFolder / "Log000.txt";
    const std::string kMainMenu = "Change level to 'Level_00_00'";
    const pid_t first = Start();
    ASSERT_GT(first, 0);
    for (int i = 0; i < 500 && ReadFile(logPath).find(kMainMenu) == std::string::npos; ++i) usleep(10000);
    const std::string log = ReadFile(logPath);
    ASSERT_NE(log.find(kMainMenu), std::string::npos) << log << ReadFile(dir / "stderr.txt");
    for (const char* fault : {"File not found", "Text not found", "failed to open", "Start-up failed"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;

    // A second copy ends at once with 0, before it writes a log or makes a window: the first
    // copy's log is still whole. It says why, in one line.
    const pid_t second = Start("second-stderr.txt");
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(ReadFile(dir / "second-stderr.txt"), "Morvessa is already running\n");
    EXPECT_NE(ReadFile(logPath).find(kMainMenu), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(runFolder / "Log001.txt"));

    usleep(300000);
    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(WaitFor(first), 0) << ReadFile(dir / "stderr.txt");
    const std::string options = ReadFile(dir / "config/Talvorin/Morvessa/Options");
    EXPECT_NE(options.find("SoundVolume"), std::string::npos) << options;
    EXPECT_NE(options.find("MusicVolume"), std::string::npos);
    EXPECT_NE(options.find("fullscreen"), std::string::npos);
}

// Without a runtime folder the lock lies in a folder of the user's own under the temporary folder;
// a link planted in that folder's place is not followed, and the start ends at once, not
// successfully, saying why on standard error.
TEST_F(Program, ALockThatCannotBeTakenEndsTheStartWithItsReason) {
    std::filesystem::create_directories(dir / "tmp");
    std::filesystem::create_directory_symlink(dir / "runtime",
                                              dir / "tmp" / ("morvessa-" + std::to_string(getuid())));
    std::vector<std::string> env = Environment();
    env.erase(env.begin() + 1);  // no XDG_RUNTIME_DIR
    env.push_back("TMPDIR=" + (dir / "tmp").string());
    const pid_t pid = Start(env);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid), 255);
    const std::string errors = ReadFile(dir / "stderr.txt");
    EXPECT_NE(errors.find("Morvessa cannot take its single-instance lock: the lock folder " +
                          (dir / "tmp").string()),
              std::string::npos)
        << errors;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "runtime"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

}  // namespace
