#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/Files.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Names.h"

IniFile Settings;

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The next token of `text` from `pos` as the C library's strtok finds it: leading delimiters are
// skipped, the token ends before the next delimiter. Empty when there is none; `pos` moves past
// the delimiter that ended the token.
std::string_view NextToken(std::string_view text, size_t& pos, std::string_view delimiters) {
    const size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string_view::npos) {
        pos = text.size();
        return {};
    }
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::string_view::npos) end = text.size();
    pos = end < text.size() ? end + 1 : end;
    return text.substr(start, end - start);
}

// atoi's reading of a number, clamped to the 32-bit range where atoi would be undefined.
int32_t ToInt(const std::string& text) {
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (number > INT32_MAX) return INT32_MAX;
    if (number < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(number);
}

}  // namespace

void IniFile::Clear() {
    m_sections.clear();
    m_sectionIndex.clear();
    m_keyIndex.clear();
    m_lastSection = 0;
}

bool IniFile::Load(std::string_view path, uint64_t maxBytes, uint64_t* refusedSize) {
    Clear();
    FileData file;
    if (file.Load(path, maxBytes, refusedSize)) {
        LoadText(std::string_view(reinterpret_cast<const char*>(file.data), static_cast<size_t>(file.size)));
        return true;
    }
    host::FileBytes bytes;
    uint64_t tooLarge = 0;
    if (!host::ReadWholeFile(path, &bytes, maxBytes, &tooLarge)) {
        if (refusedSize && *refusedSize == 0) *refusedSize = tooLarge;
        return false;
    }
    LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data.get()), bytes.size));
    return true;
}

void IniFile::LoadText(std::string_view text) {
    Clear();
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    std::string section = kDefaultSection;
    std::string line;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (raw.find('\r') == std::string_view::npos) {
            ParseLine(raw, section);
        } else {
            line.clear();
            for (char c : raw)
                if (c != '\r') line += c;
            ParseLine(line, section);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void IniFile::ParseLine(std::string_view line, std::string& section) {
    const size_t open = line.find('[');
    if (open != std::string_view::npos && line.find(']') != std::string_view::npos) {
        const std::string_view rest = line.substr(open + 1);
        size_t pos = 0;
        const std::string_view name = NextToken(rest, pos, "]");
        section = std::string(name.empty() ? rest : name);
        return;
    }
    if (line.empty()) return;
    size_t pos = 0;
    const std::string_view key = NextToken(line, pos, "=\n");
    if (key.empty()) return;
    const std::string_view value = NextToken(line, pos, "=\n");
    SetValue(key, value, section);
}

void IniFile::SetValue(std::string_view key, std::string_view value, std::string_view section) {
    key = TrimBlanks(key);
    value = TrimBlanks(value);
    // Lines mostly go on in the section of the line before.
    if (m_lastSection >= m_sections.size() || m_sections[m_lastSection].name != section) {
        const auto [place, added] = m_sectionIndex.try_emplace(std::string(section), m_sections.size());
        if (added) {
            m_sections.push_back(IniSection{std::string(section), {}});
            m_keyIndex.emplace_back();
        }
        m_lastSection = place->second;
    }
    IniSection& target = m_sections[m_lastSection];
    const auto [entry, entryAdded] =
        m_keyIndex[m_lastSection].try_emplace(std::string(key), target.entries.size());
    if (entryAdded)
        target.entries.push_back(IniEntry{std::string(key), std::string(value)});
    else
        target.entries[entry->second].value = std::string(value);
}

const std::string* IniFile::Find(std::string_view key, std::string_view section) const {
    const auto found = m_sectionIndex.find(std::string(section));
    if (found == m_sectionIndex.end()) return nullptr;
    const auto& keys = m_keyIndex[found->second];
    const auto entry = keys.find(std::string(key));
    if (entry == keys.end()) return nullptr;
    return &m_sections[found->second].entries[entry->second].value;
}

bool IniFile::GetString(std::string& value, std::string_view key, std::string_view section) const {
    const std::string* found = Find(key, section);
    if (!found) return false;
    value = *found;
    return true;
}

bool IniFile::GetStringBuffer(char* buffer, int32_t capacity, std::string_view key,
                              std::string_view section) const {
    const std::string* found = Find(key, section);
    if (!buffer || capacity <= 0) return found != nullptr;
    buffer[0] = 0;
    if (!found) return false;
    const size_t length = std::min(found->size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, found->data(), length);
    buffer[length] = 0;
    return true;
}

bool IniFile::GetInt(int32_t& value, std::string_view key, std::string_view section) const {
    value = 0;
    const std::string* found = Find(key, section);
    if (!found) return false;
    value = ToInt(*found);
    return true;
}

int32_t IniFile::GetBool(std::string_view key, std::string_view section) const {
    const std::string* found = Find(key, section);
    if (!found) return 0;
    if (EqualsNoCase(*found, "true")) return 1;
    if (EqualsNoCase(*found, "false")) return 0;
    return ToInt(*found);
}

bool IniFile::OpenRegistryKey(RegistryRoot, std::string_view subKey) {
    std::string problem;
    const bool opened = m_key.Open(subKey, &problem);
    if (!problem.empty())
        Log::Printf("IniFile::OpenRegistryKey( %.*s ). %s\n", static_cast<int>(subKey.size()), subKey.data(),
                    problem.c_str());
    return opened && m_key.IsOpen();
}

bool IniFile::ReadRegistryDword(uint32_t& value, std::string_view name) const {
    if (!m_key.IsOpen()) return false;
    const host::SettingsKey::Value* stored = m_key.Find(name);
    if (!stored || stored->bytes.size() > 4) return false;
    uint32_t number = 0;
    for (size_t i = 0; i < stored->bytes.size(); ++i) number |= uint32_t{stored->bytes[i]} << (8 * i);
    value = number;
    return true;
}

bool IniFile::ReadRegistryDword(int32_t& value, std::string_view name) const {
    uint32_t number = 0;
    if (!ReadRegistryDword(number, name)) return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool IniFile::ReadRegistryString(char* buffer, int32_t capacity, std::string_view name) const {
    if (!m_key.IsOpen() || !buffer || capacity <= 0) return false;
    const host::SettingsKey::Value* stored = m_key.Find(name);
    if (!stored || stored->bytes.size() > 1024) return false;
    // The stored bytes need not hold a zero: the copy is bounded by them as well as by the buffer.
    size_t length = 0;
    while (length < stored->bytes.size() && stored->bytes[length] != 0) ++length;
    length = std::min(length, static_cast<size_t>(capacity - 1));
    if (length) std::memcpy(buffer, stored->bytes.data(), length);
    buffer[length] = 0;
    return true;
}

bool IniFile::ReadRegistryBinary(void* buffer, size_t size, std::string_view name) const {
    if (!m_key.IsOpen() || !buffer) return false;
    const host::SettingsKey::Value* stored = m_key.Find(name);
    if (!stored || stored->bytes.size() != size) return false;
    if (size) std::memcpy(buffer, stored->bytes.data(), size);
    return true;
}

bool IniFile::Write(std::string_view name, host::SettingsKey::Type type, const void* bytes, size_t size) {
    if (!m_key.IsOpen()) return false;
    std::string problem;
    if (m_key.Write(name, type, bytes, size, &problem)) return true;
    Log::Printf("IniFile: failed to write '%.*s' to %s. %s\n", static_cast<int>(name.size()), name.data(),
                m_key.FilePath().c_str(), problem.c_str());
    return false;
}

void IniFile::HoldRegistryWrites() {
    m_key.HoldWrites();
}

bool IniFile::FlushRegistryWrites() {
    std::string problem;
    if (m_key.ReleaseWrites(&problem)) return true;
    Log::Printf("IniFile: failed to write the held values to %s. %s\n", m_key.FilePath().c_str(),
                problem.c_str());
    return false;
}

bool IniFile::WriteRegistryDword(uint32_t value, std::string_view name) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(name, host::SettingsKey::Type::Dword, bytes, sizeof bytes);
}

bool IniFile::WriteRegistryString(std::string_view text, std::string_view name) {
    std::string withZero(text);
    withZero.push_back('\0');
    return Write(name, host::SettingsKey::Type::String, withZero.data(), withZero.size());
}

bool IniFile::WriteRegistryBinary(const void* bytes, size_t size, std::string_view name) {
    return Write(name, host::SettingsKey::Type::Binary, bytes, size);
}
