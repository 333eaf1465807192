#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/Files.h"
#include "host/SettingsStore.h"

namespace host {
namespace {

constexpr std::string_view kHeader = "MORVESSA SETTINGS 1";

std::vector<std::string_view> SplitKey(std::string_view keyPath) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= keyPath.size(); ++i) {
        if (i == keyPath.size() || keyPath[i] == '\\' || keyPath[i] == '/') {
            parts.push_back(keyPath.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool ValidName(std::string_view name) {
    for (char c : name)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool MakeFolders(const std::string& dir) {
    std::string sofar;
    for (size_t i = 0; i < dir.size(); ++i) {
        sofar += dir[i];
        if ((dir[i] == '/' && i > 0) || i + 1 == dir.size()) {
            if (mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string SettingsKey::ConfigRoot() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config";
}

std::string SettingsKey::PathForKey(std::string_view keyPath) {
    auto parts = SplitKey(keyPath);
    if (!parts.empty() && EqualsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
    if (parts.empty()) return {};
    std::string path = ConfigRoot();
    for (auto part : parts) {
        if (part.empty() || part == "." || part == "..") return {};
        path += '/';
        path += part;
    }
    return path;
}

bool SettingsKey::Parse(std::string_view text, Values* out) {
    Values values;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) return false;  // every line ends in LF
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kHeader) return false;
            first = false;
            continue;
        }
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) return false;
        const std::string_view type = line.substr(0, tab1);
        const std::string_view name = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view data = line.substr(tab2 + 1);
        if (!ValidName(name)) return false;
        Value value;
        if (type == "dword") {
            if (data.empty() || data.size() > 10) return false;
            uint64_t number = 0;
            for (char c : data) {
                if (c < '0' || c > '9') return false;
                number = number * 10 + static_cast<uint64_t>(c - '0');
            }
            if (number > 0xFFFFFFFFull) return false;
            value.type = Type::Dword;
            for (int i = 0; i < 4; ++i) value.bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
        } else if (type == "string" || type == "binary") {
            if (data.size() % 2 != 0) return false;
            value.type = type == "string" ? Type::String : Type::Binary;
            for (size_t i = 0; i < data.size(); i += 2) {
                const int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
                if (hi < 0 || lo < 0) return false;
                value.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
        } else {
            return false;
        }
        bool replaced = false;
        for (auto& [existing, old] : values)
            if (existing == name) {
                old = std::move(value);
                replaced = true;
                break;
            }
        if (!replaced) values.emplace_back(std::string(name), std::move(value));
    }
    if (first) return false;  // not even the header
    *out = std::move(values);
    return true;
}

std::string SettingsKey::Format(const Values& values) {
    static const char kHex[] = "0123456789abcdef";
    std::string text(kHeader);
    text += '\n';
    for (const auto& [name, value] : values) {
        if (value.type == Type::Dword && value.bytes.size() == 4) {
            uint32_t number = 0;
            for (int i = 3; i >= 0; --i) number = (number << 8) | value.bytes[static_cast<size_t>(i)];
            text += "dword\t" + name + '\t' + std::to_string(number) + '\n';
            continue;
        }
        text += (value.type == Type::String ? "string\t" : "binary\t") + name + '\t';
        for (uint8_t b : value.bytes) {
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
        text += '\n';
    }
    return text;
}

bool SettingsKey::Open(std::string_view keyPath, std::string* problem) {
    m_path.clear();
    m_values.clear();
    const std::string path = PathForKey(keyPath);
    if (path.empty()) {
        if (problem) *problem = "settings key refused: " + std::string(keyPath);
        return false;
    }
    if (!MakeFolders(path.substr(0, path.rfind('/')))) {
        if (problem) *problem = "cannot create the folder of " + path + ": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    FileBytes bytes;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return true;  // a new key
    if (ReadWholeFile(path, &bytes) &&
        Parse(std::string_view(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), &m_values))
        return true;
    m_values.clear();
    std::string aside = path + ".damaged";
    for (int n = 1; lstat(aside.c_str(), &st) == 0 && n < 1000; ++n) aside = path + ".damaged" + std::to_string(n);
    const bool moved = rename(path.c_str(), aside.c_str()) == 0;
    if (problem)
        *problem = moved ? "damaged settings file " + path + " moved aside to " + aside
                         : "damaged settings file " + path + " could not be moved aside";
    if (!moved) m_path.clear();  // never overwrite what could not be kept
    return moved;
}

const SettingsKey::Value* SettingsKey::Find(std::string_view name) const {
    for (const auto& [existing, value] : m_values)
        if (existing == name) return &value;
    return nullptr;
}

bool SettingsKey::Write(std::string_view name, Type type, const void* bytes, size_t size, std::string* problem) {
    if (!ValidName(name)) {
        if (problem) *problem = "settings value name cannot be stored";
        return false;
    }
    Value value;
    value.type = type;
    value.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    if (type == Type::Dword && size != 4) value.type = Type::Binary;  // keep the exact bytes
    bool replaced = false;
    for (auto& [existing, old] : m_values)
        if (existing == name) {
            old = value;
            replaced = true;
            break;
        }
    if (!replaced) m_values.emplace_back(std::string(name), value);
    if (m_path.empty()) {
        if (problem) *problem = "settings key is not open";
        return false;
    }

    const std::string text = Format(m_values);
    const std::string temp = m_path + ".tmp" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0 && WriteAll(fd, text) && fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0) ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        if (problem) *problem = "cannot write " + m_path + ": " + std::strerror(savedErrno ? savedErrno : errno);
        unlink(temp.c_str());
        return false;
    }
    const std::string dir = m_path.substr(0, m_path.rfind('/'));
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

}  // namespace host
