#pragma once
// The settings store of the program, in two independent halves.
//
// The text half is a table of sections of key/value texts parsed from INI-style text: "[name]"
// lines open a section, "key=value" lines add entries, nothing else is special (no comments, no
// quoting). Sections, keys and lookups compare exactly. Keys written before any section line go
// to the section "Default", which is also the section asked for when none is given.
//
// The registry half is one open key of the settings store (host/SettingsStore.h), read and
// written by value name. Reads come from memory; a write goes to disk at once, unless writes are
// held to be written as one, and one that fails is logged while the value stays readable from
// memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Files.h"
#include "host/SettingsStore.h"

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

// The root a registry key path is opened under; the store keeps only the current user's keys.
enum class RegistryRoot { CurrentUser };

// The options key of the program, opened on `Settings` at start-up.
inline constexpr const char* kOptionsKeyPath = "Software\\Talvorin\\Morvessa\\Options";

class IniFile {
  public:
    static constexpr const char* kDefaultSection = "Default";

    // Drops every section, then reads the file through the file layer (loose or packed) or,
    // failing that, straight from disk, and parses it. False only when neither finds the file.
    // Files larger than `maxBytes` are passed over without being read; `refusedSize`, when given,
    // takes the size of the first one, or 0 when there was none.
    bool Load(std::string_view path, uint64_t maxBytes = host::kMaxFileSize, uint64_t* refusedSize = nullptr);
    // Drops every section and parses `text` (which runs to its first zero byte).
    void LoadText(std::string_view text);

    void SetValue(std::string_view key, std::string_view value, std::string_view section = kDefaultSection);

    bool GetString(std::string& value, std::string_view key,
                   std::string_view section = kDefaultSection) const;
    // Empties the buffer, then copies the value cut to capacity - 1 characters.
    bool GetStringBuffer(char* buffer, int32_t capacity, std::string_view key,
                         std::string_view section = kDefaultSection) const;
    // The value becomes 0, then the number the text begins with (as atoi reads it, clamped to
    // the 32-bit range).
    bool GetInt(int32_t& value, std::string_view key, std::string_view section = kDefaultSection) const;
    // 0 when absent, 1 for "true" and 0 for "false" in any case, otherwise the number it begins with.
    int32_t GetBool(std::string_view key, std::string_view section = kDefaultSection) const;

    const std::vector<IniSection>& Sections() const { return m_sections; }

    // Opens the key, creating it when absent; it stays open for the life of this object.
    bool OpenRegistryKey(RegistryRoot root, std::string_view subKey);
    bool HasRegistryKey() const { return m_key.IsOpen(); }

    // At most 4 bytes, little-endian, missing high bytes 0. False, with the number unchanged,
    // when the value is absent, longer than 4 bytes, or no key is open.
    bool ReadRegistryDword(uint32_t& value, std::string_view name) const;
    bool ReadRegistryDword(int32_t& value, std::string_view name) const;
    // Up to 1024 bytes; the text up to its first zero byte, cut to capacity - 1 characters.
    // False, with the buffer unchanged, when the value is absent or longer, or no key is open.
    bool ReadRegistryString(char* buffer, int32_t capacity, std::string_view name) const;
    // A binary value of exactly `size` bytes (the high-score tables). False, with the buffer
    // unchanged, when the value is absent, of another size, or no key is open.
    bool ReadRegistryBinary(void* buffer, size_t size, std::string_view name) const;

    // Write as a 32-bit number, as a string with its terminating zero, and as raw bytes. False
    // when no key is open or the store could not be written (the value is then kept in memory
    // and the failure logged).
    bool WriteRegistryDword(uint32_t value, std::string_view name);
    bool WriteRegistryString(std::string_view text, std::string_view name);
    bool WriteRegistryBinary(const void* bytes, size_t size, std::string_view name);

    // Keeps the later writes in memory (reads see them) until FlushRegistryWrites writes the
    // key's file once; the file on disk stays the old one, whole, until then. False when that
    // write failed (logged).
    void HoldRegistryWrites();
    bool FlushRegistryWrites();

  private:
    void ParseLine(std::string_view line, std::string& section);
    void Clear();
    const std::string* Find(std::string_view key, std::string_view section) const;
    bool Write(std::string_view name, host::SettingsKey::Type type, const void* bytes, size_t size);

    std::vector<IniSection> m_sections;
    // Where each section sits in m_sections, and where each key sits among its section's entries:
    // names are unique in both, so a file of n lines is read in time linear in n.
    std::unordered_map<std::string, size_t> m_sectionIndex;
    std::vector<std::unordered_map<std::string, size_t>> m_keyIndex;
    size_t m_lastSection = 0;  // the section the last value went to
    host::SettingsKey m_key;
};

// The program's settings: the options key of the registry. Its text half is never loaded.
extern IniFile Settings;
