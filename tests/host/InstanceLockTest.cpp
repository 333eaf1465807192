#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "host/InstanceLock.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Whether a freshly forked process gets the lock.
bool ChildGetsLock(const std::string& name) {
    const pid_t child = fork();
    if (child == 0) _exit(host::AcquireInstanceLock(name) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        char c = host::AcquireInstanceLock("Kestrune running") ? 'y' : 'n';
        if (write(fromHolder[1], &c, 1) != 1) _exit(2);
        if (read(toHolder[0], &c, 1) < 0) _exit(2);
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(fromHolder[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    EXPECT_FALSE(ChildGetsLock("Kestrune running"));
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
    EXPECT_FALSE(ChildGetsLock("linked"));
    EXPECT_EQ(testing_support::ReadFile(dir / "target"), "keep");
}

}  // namespace
