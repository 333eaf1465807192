#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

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

// A process that holds the lock, in a child of its own, answering "what did TakeFrontRequest
// say" through a pipe, until it is told to end.
class Holder {
  public:
    explicit Holder(const std::string& name) {
        if (pipe(m_ask) != 0 || pipe(m_answer) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            char c = host::AcquireInstanceLock(name, nullptr) == LockResult::Taken ? 'y' : 'n';
            if (write(m_answer[1], &c, 1) != 1) _exit(2);
            while (read(m_ask[0], &c, 1) == 1 && c == '?') {
                c = host::TakeFrontRequest() ? '1' : '0';
                if (write(m_answer[1], &c, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        char c = 0;
        m_holds = read(m_answer[0], &c, 1) == 1 && c == 'y';
    }
    ~Holder() {
        const char end = 'q';
        if (write(m_ask[1], &end, 1) != 1) {
        }
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        for (int fd : {m_ask[0], m_ask[1], m_answer[0], m_answer[1]}) close(fd);
    }
    bool Holds() const { return m_holds; }
    bool TakeFrontRequest() {
        char c = '?';
        if (write(m_ask[1], &c, 1) != 1 || read(m_answer[0], &c, 1) != 1) return false;
        return c == '1';
    }

  private:
    int m_ask[2] = {-1, -1}, m_answer[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_holds = false;
};

bool IsSocketOfMine(const std::filesystem::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && (st.st_mode & 0777) == 0600 &&
           st.st_uid == getuid();
}

// A socket bound at the path by a process that then ended: what a holder that was killed leaves.
void LeaveStaleSocket(const std::filesystem::path& path) {
    const pid_t child = fork();
    if (child == 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        _exit(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// A second start finds the lock held and asks the holder, through the socket beside the lock
// file, to bring its window to the front: the holder hears it once, however many asked since it
// last looked. A socket left by a holder that ended is replaced; anything else in its place is
// left, and the lock is still taken, only without the channel.
TEST(InstanceLock, ASecondStartAsksTheHolderToComeToTheFront) {
    enum class Plant { Nothing, StaleSocket, File };
    struct Case {
        const char* what;
        Plant plant;
        bool channel;
    };
    const Case cases[] = {
        {"a first start", Plant::Nothing, true},
        {"a socket left by a holder that ended", Plant::StaleSocket, true},
        {"a file in the socket's place", Plant::File, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.str());
        const std::filesystem::path socket = dir / "Kestrune_running.socket";
        if (c.plant == Plant::StaleSocket) LeaveStaleSocket(socket);
        if (c.plant == Plant::File) testing_support::WriteFile(socket, "keep");
        Holder holder("Kestrune running");
        ASSERT_TRUE(holder.Holds());
        EXPECT_EQ(IsSocketOfMine(socket), c.channel);
        EXPECT_FALSE(holder.TakeFrontRequest()) << "nobody asked yet";
        EXPECT_EQ(InChild("Kestrune running").result, LockResult::HeldElsewhere);
        EXPECT_EQ(holder.TakeFrontRequest(), c.channel);
        EXPECT_FALSE(holder.TakeFrontRequest()) << "each request is heard once";
        EXPECT_EQ(InChild("Kestrune running").result, LockResult::HeldElsewhere);
        EXPECT_EQ(InChild("Kestrune running").result, LockResult::HeldElsewhere);
        EXPECT_EQ(holder.TakeFrontRequest(), c.channel);
        EXPECT_FALSE(holder.TakeFrontRequest());
        if (c.plant == Plant::File) {
            EXPECT_EQ(testing_support::ReadFile(socket), "keep");
        }
    }
}

// Where the socket's path is too long for a socket's address, there is no channel: the lock works
// as before and a second start is only refused.
TEST(InstanceLock, WithoutRoomForTheSocketsPathTheLockStillWorks) {
    TempDir dir;
    const std::filesystem::path deep = dir / std::string(100, 'd');
    std::filesystem::create_directory(deep);
    chmod(deep.c_str(), 0700);
    ScopedEnv runtime("XDG_RUNTIME_DIR", deep.string());
    Holder holder("Kestrune running");
    ASSERT_TRUE(holder.Holds());
    EXPECT_FALSE(std::filesystem::exists(deep / "Kestrune_running.socket"));
    EXPECT_EQ(InChild("Kestrune running").result, LockResult::HeldElsewhere);
    EXPECT_FALSE(holder.TakeFrontRequest());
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
