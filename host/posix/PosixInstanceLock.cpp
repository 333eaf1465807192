#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/InstanceLock.h"

namespace host {
namespace {

std::map<std::string, int, std::less<>> s_held;

// A folder that only this user can write: a real folder (not a link), owned by the user, open to
// no one else.
bool IsPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is a private folder of this user's, as the session makes it; else
// nothing.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime || runtime[0] != '/' || lstat(runtime, &st) != 0 || !IsPrivateFolder(st)) return {};
    return runtime;
}

// The folder of the user's own under the temporary folder, used without a runtime folder.
std::string FallbackFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    return dir + "/morvessa-" + std::to_string(getuid());
}

// Opens the folder of the lock without following a link, making the fallback folder when it is
// missing and closing it to others when it is the user's own; -1 with the reason otherwise.
int OpenLockFolder(const std::string& folder, bool fallback, std::string* problem) {
    if (fallback && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *problem = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *problem = "the lock folder " + folder + " is not a folder: " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        *problem = "the lock folder " + folder + " belongs to another user";
        close(fd);
        return -1;
    }
    if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        *problem = "cannot close the lock folder " + folder + " to other users: " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

std::string LockFileName(std::string_view name) {
    std::string safe;
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        safe += plain ? c : '_';
    }
    return safe + ".lock";
}

}  // namespace

std::string InstanceLockPath(std::string_view name) {
    const std::string runtime = RuntimeFolder();
    return (runtime.empty() ? FallbackFolder() : runtime) + "/" + LockFileName(name);
}

LockResult AcquireInstanceLock(std::string_view name, std::string* problem) {
    if (s_held.find(name) != s_held.end()) return LockResult::Taken;
    std::string reason;
    const std::string runtime = RuntimeFolder();
    const std::string folder = runtime.empty() ? FallbackFolder() : runtime;
    const int dirFd = OpenLockFolder(folder, runtime.empty(), &reason);
    int fd = -1;
    if (dirFd >= 0) {
        const std::string file = LockFileName(name);
        // O_NONBLOCK: a FIFO in the lock's place must not hold the open up.
        fd = openat(dirFd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) reason = "cannot open the lock file " + folder + "/" + file + ": " + std::strerror(errno);
        struct stat st {};
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid())) {
            reason = "the lock file " + folder + "/" + file + " is not a file of this user's own";
            close(fd);
            fd = -1;
        }
        close(dirFd);
    }
    if (fd < 0) {
        if (problem) *problem = reason;
        return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return LockResult::HeldElsewhere;
        if (problem)
            *problem = "cannot lock " + folder + "/" + LockFileName(name) + ": " + std::strerror(error);
        return LockResult::Failed;
    }
    s_held.emplace(std::string(name), fd);  // kept open, so the lock lasts until the process ends
    return LockResult::Taken;
}

}  // namespace host
