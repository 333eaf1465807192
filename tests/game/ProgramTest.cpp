// The built program itself, started as a child with SDL's dummy drivers in the built run folder.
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

const std::filesystem::path kRunFolder = std::filesystem::path(MORVESSA_BINARY_DIR) / "run";

class Program : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir / "runtime"); }

    // Starts build/run/morvessa in build/run, its standard error going to `errName` in the test's
    // folder; returns its process id.
    pid_t Start(const char* errName = "stderr.txt") {
        std::vector<std::string> env = {
            "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
            "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.str()};
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = (kRunFolder / "morvessa").string();
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string runDir = kRunFolder.string();
        const std::string errPath = (dir / errName).string();
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, runDir.c_str());
        pid_t pid = 0;
        const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return result == 0 ? pid : -1;
    }

    static int WaitFor(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1000;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }

    TempDir dir;
};

// One run of the program, as a player starts it: it reaches the main menu with every file it
// asks for, a second copy ends at once, and SIGTERM leads through the exit steps.
TEST_F(Program, InTheRunFolderReachesTheMainMenuAndEndsCleanlyOnSigterm) {
    const std::filesystem::path logPath = kRunFolder / "Log000.txt";
    const std::string kMainMenu = "Change level to 'Level_00_00'";
    std::filesystem::remove(logPath);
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
    EXPECT_FALSE(std::filesystem::exists(kRunFolder / "Log001.txt"));

    usleep(300000);
    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(WaitFor(first), 0) << ReadFile(dir / "stderr.txt");
    const std::string options = ReadFile(dir / "config/Talvorin/Morvessa/Options");
    EXPECT_NE(options.find("SoundVolume"), std::string::npos) << options;
    EXPECT_NE(options.find("MusicVolume"), std::string::npos);
    EXPECT_NE(options.find("fullscreen"), std::string::npos);
}

}  // namespace
