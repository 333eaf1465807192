#pragma once
// The mount list of the file layer. A lookup tries the loose file first (relative to the working
// directory), then each mount point in mount order: a pack mount looks the prefixed name up in
// its pack, a directory mount reads the prefixed name, then the name alone, from disk. The first
// place that has the file gives it. A lookup may be given a largest size: a file larger than that
// is not read, and counts as one that cannot be read (a pack entry's size is its directory's).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Pack.h"

class MountPoint {
  public:
    virtual ~MountPoint() = default;

    std::unique_ptr<Pack> pack;  // null for a directory mount
    std::string prefix;
    int32_t flags = 0;
    int32_t id = 0;
};

class FileSystem {
  public:
    static constexpr int32_t kMountPack = 1;      // flags bit 0: open a pack
    static constexpr int32_t kKeepDirectory = 2;  // flags bit 1: a directory mount when it fails

    FileSystem() = default;
    virtual ~FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Appends a mount point; its id, or 0 when nothing was mounted. A damaged pack, and one that
    // holds no entries, is logged.
    int32_t Mount(std::string_view packPath, std::string_view prefix, int32_t flags);
    // The file from the first place that has it and can give it, or null. Files larger than
    // `maxSize` are passed over without being read; `refusedSize`, when given, takes the size of
    // the first one, or 0 when there was none.
    uint8_t* Find(std::string_view name, uint64_t maxSize = host::kMaxFileSize,
                  uint64_t* refusedSize = nullptr);
    uint8_t* ReadDiskFile(std::string_view path, uint64_t maxSize = host::kMaxFileSize,
                          uint64_t* refusedSize = nullptr);
    bool Enumerate(std::string_view folder, std::string_view extensions, Files::EnumerateCallback callback,
                   int32_t user);

    int32_t LastSize() const { return m_lastSize; }
    int32_t MountCount() const { return static_cast<int32_t>(m_mounts.size()); }
    const std::vector<std::unique_ptr<MountPoint>>& Mounts() const { return m_mounts; }
    // Removes every mount point (tests only; the program mounts once and keeps its mounts).
    void UnmountAll();

  private:
    int32_t m_lastSize = 0;
    int32_t m_lastId = 0;
    std::vector<std::unique_ptr<MountPoint>> m_mounts;  // in mount order
};

extern FileSystem TheFileSystem;
