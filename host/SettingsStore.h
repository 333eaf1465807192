#pragma once
// The settings store: the registry of the game's original platform, kept in files.
//
// A key such as "Software\Talvorin\Morvessa\Options" is one file under the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config, the home being $HOME or the password database's), its
// path made from the key's components after "Software": ~/.config/Talvorin/Morvessa/Options.
// Values keep their type and their exact bytes; an absent value is distinct from any stored one.
// The folder is used exactly as it is written (a backslash in it is part of a name). The file is
// read once when the key is opened and every read comes from memory; every write rewrites the file
// at once and atomically, as host::ReplaceFileOnDisk writes (a temporary file in the same folder,
// flushed, then renamed over the old one; a file made read-only is refused, and one reached
// through a link is written where the link leads), so an interrupted write leaves the old file
// whole, and opening the key removes the temporary files of writers that no longer run. Writes
// can be held and then written as one. A file that cannot be parsed, or that passes the bounds
// below, is moved aside, never overwritten unseen.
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

    // What a store file may hold. The program's keys stay far inside these bounds, so a file
    // beyond them is damage, refused before it is read whole.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr size_t kMaxValues = 1024;
    static constexpr size_t kMaxNameBytes = 255;

    // Opens the key, creating its folder when absent. A damaged file is moved aside and the key
    // starts empty; `problem` then says so (the caller logs it) and the result is still true.
    bool Open(std::string_view keyPath, std::string* problem);
    bool IsOpen() const { return !m_path.empty(); }

    const Value* Find(std::string_view name) const;

    // Stores the value in memory and on disk. False, with the reason, when the disk write failed
    // (the value is then kept in memory all the same), or when the name cannot be stored or the
    // value would take the key beyond its bounds (nothing then changes).
    bool Write(std::string_view name, Type type, const void* bytes, size_t size, std::string* problem);

    // Keeps every later write in memory only, until ReleaseWrites writes the file once (if
    // anything changed). The file on disk stays the old one meanwhile, whole.
    void HoldWrites();
    bool ReleaseWrites(std::string* problem);

    const std::string& FilePath() const { return m_path; }

    // The file of a key, or empty when the key path has an empty, "." or ".." component or there
    // is no configuration folder.
    static std::string PathForKey(std::string_view keyPath);
    // The configuration folder: the user's (host/UserFolders.h), empty without one.
    static std::string ConfigRoot();

    static bool Parse(std::string_view text, Values* out);
    static std::string Format(const Values& values);

  private:
    bool Save(const std::string& text, std::string* problem);

    std::string m_path;
    Values m_values;
    bool m_held = false;
    bool m_unsaved = false;  // a held write changed the values since the file was written
};

}  // namespace host
