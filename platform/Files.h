#pragma once
// The file layer. Every data file is read whole through Files::Load by a relative name in the
// game's form ("Data\Library\Font\Tahoma.ttf"): first as a loose file relative to the working
// directory saved when the packs were mounted, then in the mounted data packs in mount order
// (FileSystem.h). The caller owns the returned buffer, which holds the file and two more zero
// bytes. Names keep backslashes everywhere in the program; only the host turns them into paths.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/Files.h"

namespace Files {

using EnumerateCallback = void (*)(const char* name, int32_t user);

// Mounts a data pack (flags bit 0: a pack; bit 1: keep a directory mount when the pack cannot be
// opened) and records the working directory used by every later load. The mount's id, or 0 when
// nothing was mounted.
intptr_t MountPack(const std::string& packPath, const std::string& prefix, int32_t flags);

// Files larger than `maxSize` are passed over without being read, as files that cannot be read
// are; `refusedSize`, when given, takes the size of the first one, or 0 when there was none.
uint8_t* Load(std::string_view name, uint64_t maxSize = host::kMaxFileSize, uint64_t* refusedSize = nullptr);
int32_t GetLastSize();
void Release(uint8_t* buffer);

// Offers every pack entry and every file below `folder` whose extension occurs in `extensions`
// (a substring test) to the callback. Always returns 0.
// Pack entries come first, in mount and entry order and from any folder; then the files below
// `folder` on disk (relative to the working directory), in listing order.
int Enumerate(std::string_view folder, std::string_view extensions, EnumerateCallback callback, int32_t user);

// True for a relative name that stays inside its folder: not empty, not absolute (no leading
// separator, no drive letter: a ':' as second character) and without a ".." component. Names
// taken from data are checked with it before they reach the disk. A ':' anywhere else is an
// ordinary character of a file name. An empty name names no file; data in which an empty name
// means "none" tests for that before asking.
bool IsSafeRelativeName(std::string_view name);

// Removes every mount and forgets the saved working directory (tests only).
void ResetForTest();

}  // namespace Files

// A whole file held by its user.
struct FileData {
    uint8_t* data = nullptr;
    int32_t size = 0;

    FileData() = default;
    explicit FileData(std::string_view name);
    ~FileData() { Free(); }
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;
    FileData(FileData&& other) noexcept : data(other.data), size(other.size) {
        other.data = nullptr;
        other.size = 0;
    }
    FileData& operator=(FileData&& other) noexcept;

    // Replaces what the holder held (releasing it) with the file; false, and nothing held, when
    // the file is found nowhere. `maxSize` and `refusedSize` as for Files::Load.
    bool Load(std::string_view name, uint64_t maxSize = host::kMaxFileSize, uint64_t* refusedSize = nullptr);
    bool IsLoaded() const { return data != nullptr; }
    void Free();
};

// Path helpers over names with backslashes.
std::string DirectoryOf(std::string_view path);
std::string FileNameOf(std::string_view path);
void SplitPath(std::string_view path, std::string* folder, std::string* baseName, std::string* extension);
