#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "TestSupport.h"
#include "host/InstanceLock.h"

using host::LockResult;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

struct Attempt {
    LockResult result = LockResult::Failed;
    std::string problem;
};

// What a freshly forked process gets when it asks for the lock, so this one never holds it.
Attempt InChild(const std::string& name) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        std::string problem;
        const char result = static_cast<char>(host::AcquireInstanceLock(name, &problem));
        const std::string message = result + problem;
        _exit(write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    if (message.empty()) return {};
    return {static_cast<LockResult>(message[0]), message.substr(1)};
}

bool ChildGetsLock(const std::string& name) {
    return InChild(name).result == LockResult::Taken;
}

TEST(InstanceLock, RefusedToASecondProcessWhileHeldAndGrantedAfterItEnds) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    EXPECT_EQ(host::InstanceLockPath("Kestrune running"), dir.str() + "/Kestrune_running.lock");

    // A holder process keeps the lock until told to end through a pipe.
    int toHolder[2], fromHolder[2];
    ASSERT_EQ(pipe(toHolder), 0);
    ASSERT_EQ(pipe(fromHolder), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        char c = host::AcquireInstanceLock("Kestrune running", nullptr) == LockResult::Taken ? 'y' : 'n';
        if (write(fromHolder[1], &c, 1) != 1) _exit(2);
        if (read(toHolder[0], &c, 1) < 0) _exit(2);
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(fromHolder[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    const Attempt second = InChild("Kestrune running");
    EXPECT_EQ(second.result, LockResult::HeldElsewhere) << second.problem;
    EXPECT_TRUE(ChildGetsLock("another name"));

    char done = 'q';
    ASSERT_EQ(write(toHolder[1], &done, 1), 1);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(ChildGetsLock("Kestrune running"));
    for (int fd : {toHolder[0], toHolder[1], fromHolder[0], fromHolder[1]}) close(fd);
}

TEST(InstanceLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
    testing_support::WriteFile(dir / "target", "keep");
    std::filesystem::create_symlink(dir / "target", host::InstanceLockPath("linked"));
    const Attempt attempt = InChild("linked");
    EXPECT_EQ(attempt.result, LockResult::Failed);
    EXPECT_FALSE(attempt.problem.empty());
    EXPECT_EQ(testing_support::ReadFile(dir / "target"), "keep");
}

// Without a runtime folder of the user's own, the lock lies in a folder that only the user can
// write, under the temporary folder. What another user plants there, or in that folder's place,
// is never followed or used; the lock then cannot be taken, and the reason says so.
TEST(InstanceLock, WithoutARuntimeFolderTheLockLiesInAFolderOfTheUsersOwn) {
    const std::string folderName = "morvessa-" + std::to_string(getuid());
    enum class Plant {
        Nothing,
        OpenFolder,
        OthersFolder,
        LinkForFolder,
        FileForFolder,
        FifoForLock,
        LinkForLock
    };
    struct Case {
        const char* what;
        Plant plant;
        const char* runtime;  // XDG_RUNTIME_DIR under the test's folder, or null: unset
        LockResult result;
    };
    const Case cases[] = {
        {"nothing there yet", Plant::Nothing, nullptr, LockResult::Taken},
        {"a runtime folder open to all is not used", Plant::Nothing, "open", LockResult::Taken},
        {"a runtime folder that does not exist is not used", Plant::Nothing, "missing", LockResult::Taken},
        {"a folder of the user's own open to all is closed", Plant::OpenFolder, nullptr, LockResult::Taken},
        {"another user's folder", Plant::OthersFolder, nullptr, LockResult::Failed},
        {"a link in place of the folder", Plant::LinkForFolder, nullptr, LockResult::Failed},
        {"a file in place of the folder", Plant::FileForFolder, nullptr, LockResult::Failed},
        {"a FIFO in place of the lock file", Plant::FifoForLock, nullptr, LockResult::Failed},
        {"a link in place of the lock file", Plant::LinkForLock, nullptr, LockResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plant == Plant::OthersFolder && getuid() != 0) continue;  // only root can make one
        TempDir dir;
        ScopedEnv tmp("TMPDIR", dir.str());
        ScopedEnv runtime("XDG_RUNTIME_DIR",
                          c.runtime ? std::optional<std::string>((dir / c.runtime).string()) : std::nullopt);
        if (c.runtime && std::string(c.runtime) == "open") {
            std::filesystem::create_directory(dir / c.runtime);
            chmod((dir / c.runtime).c_str(), 0777);
        }
        const std::filesystem::path folder = dir / folderName;
        const std::filesystem::path lock = folder / "Kestrune_running.lock";
        EXPECT_EQ(host::InstanceLockPath("Kestrune running"), lock.string());
        testing_support::WriteFile(dir / "elsewhere/keep", "keep");
        switch (c.plant) {
            case Plant::Nothing:
                break;
            case Plant::OpenFolder:
                std::filesystem::create_directory(folder);
                chmod(folder.c_str(), 0777);
                break;
            case Plant::OthersFolder:
                std::filesystem::create_directory(folder);
                ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
                break;
            case Plant::LinkForFolder:
                std::filesystem::create_directory_symlink(dir / "elsewhere", folder);
                break;
            case Plant::FileForFolder:
                testing_support::WriteFile(folder, "planted");
                break;
            case Plant::FifoForLock:
                std::filesystem::create_directory(folder);
                chmod(folder.c_str(), 0700);
                ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
                break;
            case Plant::LinkForLock:
                std::filesystem::create_directory(folder);
                chmod(folder.c_str(), 0700);
                std::filesystem::create_symlink(dir / "elsewhere/keep", lock);
                break;
        }
        const Attempt attempt = InChild("Kestrune running");
        EXPECT_EQ(attempt.result, c.result) << attempt.problem;
        EXPECT_EQ(attempt.problem.empty(), c.result == LockResult::Taken) << attempt.problem;
        EXPECT_EQ(testing_support::ReadFile(dir / "elsewhere/keep"), "keep");
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere/Kestrune_running.lock"));
        if (c.result == LockResult::Taken) {
            struct stat st {};
            ASSERT_EQ(lstat(folder.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, getuid());
            ASSERT_EQ(lstat(lock.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
}

}  // namespace
