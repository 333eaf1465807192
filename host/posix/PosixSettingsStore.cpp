#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "host/Files.h"
#include "host/SettingsStore.h"
#include "host/UserFolders.h"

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
    if (name.size() > SettingsKey::kMaxNameBytes) return false;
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

}  // namespace

std::string SettingsKey::ConfigRoot() {
    return UserConfigFolder();
}

std::string SettingsKey::PathForKey(std::string_view keyPath) {
    auto parts = SplitKey(keyPath);
    if (!parts.empty() && EqualsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
    std::string path = ConfigRoot();
    // Without a folder of the user's own, the key has no file: a relative root would put it below
    // whatever folder the program works in.
    if (parts.empty() || path.empty()) return {};
    for (auto part : parts) {
        if (part.empty() || part == "." || part == "..") return {};
        path += '/';
        path += part;
    }
    return path;
}

bool SettingsKey::Parse(std::string_view text, Values* out) {
    if (text.size() > kMaxFileBytes) return false;
    Values values;
    // Where each name stands in `values`: a name repeated in the file keeps its first place and
    // takes its last value, found without walking the values again.
    std::unordered_map<std::string_view, size_t> index;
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
            value.bytes.reserve(data.size() / 2);
            for (size_t i = 0; i < data.size(); i += 2) {
                const int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
                if (hi < 0 || lo < 0) return false;
                value.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
        } else {
            return false;
        }
        const auto [at, added] = index.try_emplace(name, values.size());
        if (!added) {
            values[at->second].second = std::move(value);
        } else {
            if (values.size() == kMaxValues) return false;
            values.emplace_back(std::string(name), std::move(value));
        }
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
    m_held = false;
    m_unsaved = false;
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
    // A writer killed between creating its temporary file and renaming it leaves the file behind;
    // those of this key are removed (this process writes none while it opens a key).
    const size_t slash = path.rfind('/');
    RemoveLeftoverTemporaryFiles(slash == 0 ? "/" : path.substr(0, slash),
                                 std::string_view(path).substr(slash + 1));
    FileBytes bytes;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return true;  // a new key
    // The path is the machine's own: read as it is, never resolved as a data name.
    if (ReadWholeFileOnDisk(path, &bytes, kMaxFileBytes) &&
        Parse(std::string_view(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), &m_values))
        return true;
    m_values.clear();
    std::string aside = path + ".damaged";
    for (int n = 1; lstat(aside.c_str(), &st) == 0 && n < 1000; ++n)
        aside = path + ".damaged" + std::to_string(n);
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

bool SettingsKey::Write(std::string_view name, Type type, const void* bytes, size_t size,
                        std::string* problem) {
    if (!ValidName(name)) {
        if (problem) *problem = "settings value name cannot be stored";
        return false;
    }
    Value value;
    value.type = type;
    value.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    if (type == Type::Dword && size != 4) value.type = Type::Binary;  // keep the exact bytes
    const auto found =
        std::find_if(m_values.begin(), m_values.end(), [&](const auto& v) { return v.first == name; });
    const bool added = found == m_values.end();
    if (added && m_values.size() >= kMaxValues) {
        if (problem) *problem = "settings key holds as many values as it may";
        return false;
    }
    Value previous;
    if (added) {
        m_values.emplace_back(std::string(name), std::move(value));
    } else {
        previous = std::move(found->second);
        found->second = std::move(value);
    }
    std::string text = Format(m_values);
    if (text.size() > kMaxFileBytes) {
        if (added)
            m_values.pop_back();
        else
            found->second = std::move(previous);
        if (problem) *problem = "settings value too large to be stored";
        return false;
    }
    if (m_path.empty()) {
        if (problem) *problem = "settings key is not open";
        return false;
    }
    if (m_held) {
        m_unsaved = true;
        return true;
    }
    return Save(text, problem);
}

void SettingsKey::HoldWrites() {
    m_held = true;
}

bool SettingsKey::ReleaseWrites(std::string* problem) {
    m_held = false;
    if (!m_unsaved) return true;
    m_unsaved = false;
    if (m_path.empty()) {
        if (problem) *problem = "settings key is not open";
        return false;
    }
    return Save(Format(m_values), problem);
}

bool SettingsKey::Save(const std::string& text, std::string* problem) {
    // The path is the machine's own: written as it is, never resolved as a data name. A new file is
    // the user's alone.
    int error = 0;
    if (ReplaceFileOnDisk(m_path, text.data(), text.size(), &error, 0600)) return true;
    if (problem) *problem = "cannot write " + m_path + ": " + std::strerror(error);
    return false;
}

}  // namespace host
