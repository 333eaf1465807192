#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "host/Files.h"

namespace host {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct CachedListing {
    struct timespec mtime {};
    ino_t inode = 0;
    std::vector<DirEntry> entries;
};

std::unordered_map<std::string, CachedListing> s_listings;

// The cached listing of a folder on disk, read again when the folder changed since.
const std::vector<DirEntry>* CachedList(const std::string& dir) {
    struct stat st {};
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto it = s_listings.find(dir);
    if (it != s_listings.end() && it->second.inode == st.st_ino &&
        it->second.mtime.tv_sec == st.st_mtim.tv_sec && it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &it->second.entries;
    CachedListing listing;
    listing.mtime = st.st_mtim;
    listing.inode = st.st_ino;
    if (!ListDirectory(dir.empty() ? "." : dir, &listing.entries)) return nullptr;
    return &(s_listings[dir] = std::move(listing)).entries;
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool Exists(const std::string& path, struct stat* st) {
    return lstat(path.c_str(), st) == 0;
}

// Opens without following a link and without waiting on a pipe, and writes only into a regular
// file: one that is emptied first unless the bytes are appended.
bool Failed(int* error, int code) {
    if (error) *error = code != 0 ? code : EIO;
    return false;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteRegularFile(const std::string& path, std::string_view bytes, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (append || ftruncate(fd, 0) == 0) &&
                    WriteAll(fd, bytes.data(), bytes.size());
    return close(fd) == 0 && ok;
}

// The first `count` components of `path` as Resolve gives them when each exists as written:
// joined by "/", after a "/" for an absolute path.
std::string AsWritten(std::string_view path, const std::vector<std::string_view>& parts, size_t count) {
    std::string joined = path[0] == '/' || path[0] == '\\' ? "/" : "";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) joined += '/';
        joined += parts[i];
    }
    return joined;
}

// Resolves the components of `path`; `keepLast` leaves the last one as written. The first `known`
// components are known to exist as written, which is what looking them up would find.
std::optional<std::string> Resolve(std::string_view path, bool keepLast, size_t known = 0) {
    if (path.empty()) return std::nullopt;
    const bool absolute = path[0] == '/' || path[0] == '\\';
    auto parts = SplitComponents(path);
    if (parts.empty()) return absolute ? std::optional<std::string>("/") : std::nullopt;
    known = std::min(known, parts.size());
    std::string current = AsWritten(path, parts, known);
    if (known > 0 && known < parts.size()) current += '/';
    for (size_t i = known; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        std::string candidate = current + std::string(part);
        struct stat st {};
        if (!(last && keepLast) && part != "." && part != ".." && !Exists(candidate, &st)) {
            const std::vector<DirEntry>* entries = CachedList(current);
            if (!entries) return std::nullopt;
            auto match = std::find_if(entries->begin(), entries->end(),
                                      [&](const DirEntry& e) { return EqualsNoCase(e.name, part); });
            if (match == entries->end()) return std::nullopt;
            candidate = current + match->name;
        }
        current = std::move(candidate);
        if (!last) current += '/';
    }
    return current;
}

// The folder part of a path on disk ("." for a bare name) and its last component.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every link and "." or ".." resolved; nothing (errno set) when a component is
// missing, a dangling link among them.
std::optional<std::string> RealPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::optional<std::string> JoinPath(const std::optional<std::string>& folder, const std::string& name) {
    if (!folder) return std::nullopt;
    return *folder + (folder->back() == '/' ? "" : "/") + name;
}

// True the first time in the process that a place (a folder, or a file, named without links) is
// written into. The set is never destroyed, so that a write at any moment of the exit finds it.
bool TakeFirstWriteInto(const std::string& place) {
    static auto* written = new std::unordered_set<std::string>;
    return written->insert(place).second;
}

// A number as a process id or a counter is written: decimal digits without a leading zero.
bool ParseNumber(std::string_view digits, uint64_t limit, uint64_t* out) {
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (number > limit) return false;
    *out = number;
    return true;
}

// Whether `name` is a temporary file name of ReplaceFileOnDisk, "<file>.tmp<pid>-<n>", and whose.
// With `file` given, only one of that file, and then also "<file>.tmp<pid>", the settings store's
// own form.
bool IsTemporaryName(std::string_view name, std::string_view file, pid_t* pid) {
    uint64_t number = 0;
    const size_t dash = name.rfind('-');
    const bool counted =
        dash != std::string_view::npos && ParseNumber(name.substr(dash + 1), 0x7FFFFFFF, &number);
    std::string_view rest = counted ? name.substr(0, dash) : name;
    if (!counted && file.empty()) return false;
    const size_t tmp = rest.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0 ||
        !ParseNumber(rest.substr(tmp + 4), 0x7FFFFFFF, &number) || number == 0)
        return false;
    if (!file.empty() && rest.substr(0, tmp) != file) return false;
    *pid = static_cast<pid_t>(number);
    return true;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool NameLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::optional<std::string> ResolvePath(std::string_view path) {
    // The walk tries every component as written first. When the whole path, or its folder, exists
    // as written, each component of it is found so, and one look-up of it stands for the walk's.
    size_t known = 0;
    if (!path.empty()) {
        const auto parts = SplitComponents(path);
        struct stat st {};
        if (!parts.empty()) {
            std::string written = AsWritten(path, parts, parts.size());
            if (stat(written.c_str(), &st) == 0) return written;
        }
        if (parts.size() > 1 && stat(AsWritten(path, parts, parts.size() - 1).c_str(), &st) == 0)
            known = parts.size() - 1;
    }
    auto resolved = Resolve(path, false, known);
    struct stat st {};
    if (!resolved || stat(resolved->c_str(), &st) != 0) return std::nullopt;
    return resolved;
}

std::optional<std::string> ResolvePathForCreate(std::string_view path) {
    auto parts = SplitComponents(path);
    if (parts.empty() || parts.back() == "." || parts.back() == "..") return std::nullopt;
    auto resolved = Resolve(path, true);
    if (!resolved) return std::nullopt;
    const size_t slash = resolved->rfind('/');
    if (slash != std::string::npos) {
        struct stat st {};
        const std::string dir = slash == 0 ? "/" : resolved->substr(0, slash);
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    }
    return resolved;
}

bool ReadWholeFile(std::string_view path, FileBytes* out, uint64_t maxSize, uint64_t* refusedSize) {
    auto resolved = ResolvePath(path);
    if (!resolved) return false;
    return ReadWholeFileOnDisk(*resolved, out, maxSize, refusedSize);
}

bool ReadWholeFileOnDisk(const std::string& diskPath, FileBytes* out, uint64_t maxSize,
                         uint64_t* refusedSize) {
    const int fd = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
    if (ok && static_cast<uint64_t>(st.st_size) > std::min(maxSize, kMaxFileSize)) {
        if (refusedSize) *refusedSize = static_cast<uint64_t>(st.st_size);
        ok = false;
    }
    FileBytes bytes;
    if (ok) {
        const auto size = static_cast<uint32_t>(st.st_size);
        bytes.data.reset(new (std::nothrow) uint8_t[uint64_t{size} + 2]);
        ok = bytes.data != nullptr;
        uint32_t done = 0;
        while (ok && done < size) {
            const ssize_t got = read(fd, bytes.data.get() + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0)
                ok = false;
            else
                done += static_cast<uint32_t>(got);
        }
        if (ok) {
            bytes.data[size] = 0;
            bytes.data[size + 1] = 0;
            bytes.size = size;
        }
    }
    close(fd);
    if (ok) *out = std::move(bytes);
    return ok;
}

bool ReplaceFile(std::string_view path, const void* data, size_t size, int* error) {
    std::optional<std::string> target = ResolvePath(path);
    if (!target) target = ResolvePathForCreate(path);
    if (!target) return Failed(error, ENOENT);
    return ReplaceFileOnDisk(*target, data, size, error);
}

bool ReplaceFileOnDisk(const std::string& diskPath, const void* data, size_t size, int* error,
                       unsigned newMode) {
    if (!data && size > 0) return Failed(error, EINVAL);
    // The file that is written: the one the path names, or where its links lead, named by its
    // whole path without links so that the temporary file lies beside it.
    struct stat old {};
    const bool replacing = lstat(diskPath.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return Failed(error, errno);
    std::optional<std::string> target =
        replacing ? RealPath(diskPath) : JoinPath(RealPath(FolderOf(diskPath)), NameOf(diskPath));
    if (!target) return Failed(error, errno);
    if (replacing) {
        if (stat(target->c_str(), &old) != 0) return Failed(error, errno);
        if (!S_ISREG(old.st_mode)) return Failed(error, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        // A file without any write permission was made read-only on purpose: even the superuser,
        // whom the system lets write it, is refused, as an editor refuses it.
        if ((old.st_mode & 0222) == 0) return Failed(error, EACCES);
        if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) return Failed(error, errno);
    }
    // The first write into one of the program's folders removes what killed writes left there; in
    // a folder a link led to, which may be anybody's, only what they left of this file.
    const std::string folder = FolderOf(*target);
    if (RealPath(FolderOf(diskPath)) == folder) {
        if (TakeFirstWriteInto(folder)) RemoveLeftoverTemporaryFiles(folder);
    } else if (TakeFirstWriteInto(*target)) {
        RemoveLeftoverTemporaryFiles(folder, NameOf(*target));
    }

    // A name of this process's own that no other file has.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = *target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  replacing ? 0600 : newMode);
        if (fd < 0 && errno != EEXIST) return Failed(error, errno);
    }
    if (fd < 0) return Failed(error, EEXIST);

    bool ok = WriteAll(fd, data, size);
    int code = ok ? 0 : errno;
    if (ok && replacing) {
        // The new file takes the old one's owner, group and permissions; one that could not keep
        // them is not put in its place.
        struct stat made {};
        if (fstat(fd, &made) != 0) {
            ok = false, code = errno;
        } else if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                   fchown(fd, old.st_uid, old.st_gid) != 0) {
            ok = false, code = EPERM;
        } else if (fchmod(fd, old.st_mode & 07777) != 0) {
            ok = false, code = errno;
        }
    }
    if (ok && fsync(fd) != 0) ok = false, code = errno;
    if (close(fd) != 0 && ok) ok = false, code = errno;
    if (ok && rename(temp.c_str(), target->c_str()) != 0) ok = false, code = errno;
    if (!ok) {
        unlink(temp.c_str());
        return Failed(error, code);
    }
    // The rename itself reaches the disk with the folder.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

void RemoveLeftoverTemporaryFiles(const std::string& folderOnDisk, std::string_view file) {
    DIR* dir = opendir(folderOnDisk.empty() ? "." : folderOnDisk.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        pid_t pid = 0;
        if (!IsTemporaryName(entry->d_name, file, &pid)) continue;
        const bool ended = pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH);
        struct stat st {};
        if (ended && fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool CopyFile(std::string_view from, std::string_view to, int* error) {
    if (!ResolvePath(from)) return Failed(error, ENOENT);
    FileBytes bytes;
    errno = 0;
    if (!ReadWholeFile(from, &bytes)) return Failed(error, errno);
    return ReplaceFile(to, bytes.data.get(), bytes.size, error);
}

bool RemoveFile(std::string_view path, int* error) {
    const std::optional<std::string> resolved = ResolvePath(path);
    if (!resolved) return Failed(error, ENOENT);
    if (unlink(resolved->c_str()) != 0) return Failed(error, errno);
    return true;
}

bool ListDirectory(std::string_view path, std::vector<DirEntry>* out) {
    const std::string dirPath(path.empty() ? "." : path);
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return false;
    std::vector<DirEntry> entries;
    const std::string prefix = dirPath.back() == '/' ? dirPath : dirPath + '/';
    while (const dirent* e = readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        DirEntry entry;
        entry.name = std::string(name);
        struct stat st {};
        const std::string full = prefix + entry.name;
        if (lstat(full.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                entry.kind = EntryKind::Directory;
            } else if (S_ISREG(st.st_mode)) {
                entry.kind = EntryKind::File;
            } else if (S_ISLNK(st.st_mode)) {
                // A link to a file is that file; a link to a folder is never walked into.
                struct stat target {};
                if (stat(full.c_str(), &target) == 0 && S_ISREG(target.st_mode)) entry.kind = EntryKind::File;
            }
        }
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
    *out = std::move(entries);
    return true;
}

std::string GetWorkingDirectory() {
    // The system sizes the buffer, so a folder deeper than PATH_MAX is named whole too.
    char* buffer = getcwd(nullptr, 0);
    if (!buffer) return "./";
    std::string dir(buffer);
    std::free(buffer);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool SetWorkingDirectory(std::string_view path) {
    auto resolved = ResolvePath(path);
    return resolved && chdir(resolved->c_str()) == 0;
}

void ForgetCachedListings() {
    s_listings.clear();
}

bool IsFolderOnDisk(std::string_view diskPath) {
    struct stat st {};
    return !diskPath.empty() && stat(std::string(diskPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ReadOnlyFile::~ReadOnlyFile() {
    Close();
}

void ReadOnlyFile::Close() {
    if (m_handle >= 0) close(m_handle);
    m_handle = -1;
    m_size = 0;
}

ReadOnlyFile::Opening ReadOnlyFile::Open(const std::string& diskPath, int* error) {
    Close();
    // What the name is decides first, so that a pipe is never opened; the open file is checked
    // again in case the name changed meanwhile.
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) {
        if (error) *error = errno;
        return Opening::NotRegularFile;
    }
    if (S_ISDIR(st.st_mode)) return Opening::Folder;
    if (!S_ISREG(st.st_mode)) return Opening::NotRegularFile;
    const int fd = open(diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = errno;
        return Opening::CannotOpen;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        if (error) *error = errno;
        close(fd);
        return Opening::CannotTakeSize;
    }
    m_handle = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return Opening::Opened;
}

size_t ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (m_handle >= 0 && done < size) {
        const ssize_t got = pread(m_handle, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool ChangeToFolderOnDisk(std::string_view diskPath) {
    return !diskPath.empty() && chdir(std::string(diskPath).c_str()) == 0;
}

bool MakeFoldersOnDisk(std::string_view diskPath) {
    const std::string path(diskPath);
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        if (path[i - 1] == '/') continue;
        const std::string upTo = path.substr(0, i);
        if (mkdir(upTo.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return IsFolderOnDisk(path);
}

bool CreateFileOnDisk(std::string_view diskPath, std::string_view bytes) {
    return WriteRegularFile(std::string(diskPath), bytes, false);
}

bool AppendToFileOnDisk(std::string_view diskPath, std::string_view bytes) {
    return WriteRegularFile(std::string(diskPath), bytes, true);
}

bool CreateNewFileOnDisk(std::string_view diskPath, const void* data, size_t size, int* error) {
    if (!data && size > 0) return Failed(error, EINVAL);
    const std::string path(diskPath);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(error, errno);
    bool ok = WriteAll(fd, data, size);
    int code = ok ? 0 : errno;
    if (close(fd) != 0 && ok) ok = false, code = errno;
    if (!ok) {
        unlink(path.c_str());
        return Failed(error, code);
    }
    return true;
}

}  // namespace host
