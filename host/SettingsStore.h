#pragma once
// The settings store: the registry of the game's original platform, kept in files.
//
// A key such as "Software\Talvorin\Morvessa\Options" is one file under the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), its path made from the key's components after
// "Software": ~/.config/Talvorin/Morvessa/Options. Values keep their type and their exact bytes; an
// absent value is distinct from any stored one. The file is read once when the key is opened and
// every read comes from memory; every write rewrites the file at once and atomically (a temporary
// file in the same folder, flushed, then renamed over the old one), so an interrupted write leaves
// the old file whole. A file that cannot be parsed is moved aside, never overwritten unseen.
//
// The file is text: a header line, then one line per value, "type<TAB>name<TAB>data", where a
// dword's data is its decimal number and the data of a string or binary value is the hexadecimal
// form of its bytes (a string's bytes include its terminating zero).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class SettingsKey {
public:
    enum class Type : uint32_t { String = 1, Binary = 3, Dword = 4 };
    struct Value {
        Type type = Type::Binary;
        std::vector<uint8_t> bytes;
    };
    using Values = std::vector<std::pair<std::string, Value>>;

    // Opens the key, creating its folder when absent. A damaged file is moved aside and the key
    // starts empty; `problem` then says so (the caller logs it) and the result is still true.
    bool Open(std::string_view keyPath, std::string* problem);
    bool IsOpen() const { return !m_path.empty(); }

    const Value* Find(std::string_view name) const;

    // Stores the value in memory and on disk. False, with the reason, when the disk write failed
    // (the value is then kept in memory all the same) or the name cannot be stored.
    bool Write(std::string_view name, Type type, const void* bytes, size_t size, std::string* problem);

    const std::string& FilePath() const { return m_path; }

    // The file of a key, or empty when the key path has an empty, "." or ".." component.
    static std::string PathForKey(std::string_view keyPath);
    // The configuration folder.
    static std::string ConfigRoot();

    static bool Parse(std::string_view text, Values* out);
    static std::string Format(const Values& values);

private:
    std::string m_path;
    Values m_values;
};

}  // namespace host
