#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "host/InstanceLock.h"

namespace host {
namespace {
std::map<std::string, int, std::less<>> s_held;
}

std::string InstanceLockPath(std::string_view name) {
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        safe += plain ? c : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + safe + ".lock";
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    return dir + "/" + safe + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLock(std::string_view name) {
    if (s_held.find(name) != s_held.end()) return true;
    const std::string path = InstanceLockPath(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st {};
    // Someone else's file in a shared folder is not ours to lock.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    s_held.emplace(std::string(name), fd);  // kept open, so the lock lasts until the process ends
    return true;
}

}  // namespace host
