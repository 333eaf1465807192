#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/UserFolders.h"

namespace host {
namespace {

std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// One line of user-dirs.dirs: NAME="$HOME/rest" or NAME="/absolute", with '\' taking the next
// character as it is. True with the folder when the line sets `name` in either form.
bool ParseFolderLine(std::string_view line, std::string_view name, const std::string& home,
                     std::string* out) {
    line = SkipBlanks(line);
    if (line.substr(0, name.size()) != name) return false;
    line = SkipBlanks(line.substr(name.size()));
    if (line.empty() || line.front() != '=') return false;
    line = SkipBlanks(line.substr(1));
    if (line.empty() || line.front() != '"') return false;
    line.remove_prefix(1);
    std::string folder;
    constexpr std::string_view kHome = "$HOME";
    if (line.substr(0, kHome.size()) == kHome &&
        (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
        if (home.empty()) return false;
        folder = home;
        line.remove_prefix(kHome.size());
    } else if (line.empty() || line.front() != '/') {
        return false;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            *out = folder;
            return true;
        }
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        folder += line[i];
    }
    return false;  // no closing quote
}

// A regular file of a few lines; anything else (a pipe that would never end, a file far longer
// than the desktop writes) reads as empty.
std::string ReadSmallFile(const std::string& path) {
    constexpr off_t kMaxSize = 64 * 1024;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSize) {
        text.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        text.resize(done);
    }
    close(fd);
    return text;
}

}  // namespace

std::string ProgramPath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string HomeFolder() {
    const std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    // Without $HOME, the home of the user's entry in the password database.
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

std::string UserConfigFolder() {
    const std::string xdg = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (!xdg.empty()) return xdg;
    const std::string home = HomeFolder();
    return home.empty() ? home : home + "/.config";
}

std::string UserStateFolder() {
    const std::string xdg = AbsoluteFromEnvironment("XDG_STATE_HOME");
    if (!xdg.empty()) return xdg;
    const std::string home = HomeFolder();
    return home.empty() ? home : home + "/.local/state";
}

std::string UserPicturesFolder() {
    const std::string home = HomeFolder();
    std::string pictures = home.empty() ? home : home + "/Pictures";
    const std::string config = UserConfigFolder();
    if (config.empty()) return pictures;
    // The file is a list of shell assignments, the last one of a name counting.
    const std::string text = ReadSmallFile(config + "/user-dirs.dirs");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string folder;
        if (ParseFolderLine(std::string_view(text).substr(start, end - start), "XDG_PICTURES_DIR", home,
                            &folder))
            pictures = folder;
        start = end + 1;
    }
    return pictures;
}

}  // namespace host
