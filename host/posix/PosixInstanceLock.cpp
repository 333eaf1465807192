#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "host/InstanceLock.h"
#include "host/Window.h"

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

// The name with every character but letters, digits and '-' made '_', and the file's extension.
std::string FileName(std::string_view name, const char* extension) {
    std::string safe;
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        safe += plain ? c : '_';
    }
    return safe + extension;
}

std::string LockFileName(std::string_view name) {
    return FileName(name, ".lock");
}

// The holder's channel: a listening socket beside the lock file, through which a later start asks
// the holder to bring its window to the front.
constexpr const char kFrontRequest[] = "front\n";
constexpr size_t kMaxWaiting = 4;  // connections that have not said anything yet

struct Channel {
    int listener = -1;
    std::vector<int> waiting;
};
std::map<std::string, Channel, std::less<>> s_channels;

// The socket's address; false when the path does not fit in one (then there is no channel).
bool SocketAddress(const std::string& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// Opens the channel of a lock just taken. A socket left by an earlier holder that ended is
// replaced; anything else in its place is left alone, and there is no channel. Nothing of this
// stops the start: a program without the channel only cannot be brought to the front.
void OpenChannel(int dirFd, const std::string& folder, std::string_view name) {
    const std::string file = FileName(name, ".socket");
    sockaddr_un address;
    if (!SocketAddress(folder + "/" + file, &address)) return;
    struct stat st {};
    if (fstatat(dirFd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return;
        if (unlinkat(dirFd, file.c_str(), 0) != 0) return;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        fchmodat(dirFd, file.c_str(), 0600, 0) != 0 || listen(fd, static_cast<int>(kMaxWaiting)) != 0) {
        close(fd);
        return;
    }
    s_channels[std::string(name)].listener = fd;
    SetFrontRequestSource(&TakeFrontRequest);
}

// Asks the holder of the lock to bring its window to the front; a holder without a channel (an
// older program) or one that does not take the request within half a second is not asked.
void SendFrontRequest(const std::string& folder, std::string_view name) {
    sockaddr_un address;
    if (!SocketAddress(folder + "/" + FileName(name, ".socket"), &address)) return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const timeval limit{0, 500000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && PeerIsThisUser(fd))
        send(fd, kFrontRequest, sizeof kFrontRequest - 1, MSG_NOSIGNAL);
    close(fd);
}

// One connection's word: true when it asked for the front; false when it is done (asked or not)
// and the connection may close; nothing yet, with `done` false.
bool ReadRequest(int fd, bool* done) {
    char text[64];
    const ssize_t got = recv(fd, text, sizeof text, MSG_DONTWAIT);
    *done = got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    return got > 0 && std::string_view(text, static_cast<size_t>(got)).starts_with("front");
}

}  // namespace

bool TakeFrontRequest() {
    bool asked = false;
    for (auto& [name, channel] : s_channels) {
        for (;;) {
            const int fd = accept4(channel.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (!PeerIsThisUser(fd)) {
                close(fd);
                continue;
            }
            if (channel.waiting.size() == kMaxWaiting) {
                close(channel.waiting.front());
                channel.waiting.erase(channel.waiting.begin());
            }
            channel.waiting.push_back(fd);
        }
        std::erase_if(channel.waiting, [&asked](int fd) {
            bool done = false;
            if (ReadRequest(fd, &done)) asked = true;
            if (done) close(fd);
            return done;
        });
    }
    return asked;
}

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
    }
    if (fd < 0) {
        if (dirFd >= 0) close(dirFd);
        if (problem) *problem = reason;
        return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        close(dirFd);
        if (error == EWOULDBLOCK) {
            SendFrontRequest(folder, name);
            return LockResult::HeldElsewhere;
        }
        if (problem)
            *problem = "cannot lock " + folder + "/" + LockFileName(name) + ": " + std::strerror(error);
        return LockResult::Failed;
    }
    s_held.emplace(std::string(name), fd);  // kept open, so the lock lasts until the process ends
    OpenChannel(dirFd, folder, name);
    close(dirFd);
    return LockResult::Taken;
}

}  // namespace host
