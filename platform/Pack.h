#pragma once
// A data pack: one read-only file holding many files under relative names, each compressed with
// zlib. The pack begins with a 256-byte header (the first record's offset at byte 34, the number
// of records at byte 38); each record of 22 bytes gives its name's offset, the next record's
// offset, the unpacked and the stored size, and its compressed data follows the name's zero.
// PackLayout.h holds the offsets and sizes, which the packer shares.
//
// A pack comes from outside the program: the whole directory is checked when the pack is opened
// (count, offsets, sizes and names against the file's size) and a pack that fails any check is
// refused whole. An entry whose data does not inflate to exactly its unpacked size is treated as
// missing. An entry whose name is absolute or climbs with ".." is never listed or read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Files.h"
#include "platform/PackLayout.h"

struct PackEntry {
    std::string name;
    int64_t dataOffset = 0;  // computed: directly behind the name's terminating zero
    int32_t nextRecordOffset = 0;
    int32_t unpackedSize = 0;
    int32_t storedSize = 0;
    bool refused = false;               // the name is absolute or holds a ".." component
    mutable bool damageLogged = false;  // the damage of this entry was logged
};

class Pack {
  public:
    Pack() = default;
    virtual ~Pack();
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // Reads the header and the directory of the pack file. False when the file is missing or
    // the pack is damaged; Problem() then says why (empty for a missing file).
    bool Open(std::string_view path);
    // The same over a pack held in memory.
    bool OpenBytes(std::string_view path, std::vector<uint8_t> bytes);
    void Close();

    // The first entry whose name equals `name` without regard to case; its data as Files::Load
    // gives it (unpacked size + 2 bytes, the last two zero, owned by the caller), or null when
    // no entry matches or its data is damaged.
    uint8_t* Find(std::string_view name, int32_t* outSize);
    // The entry that Find reads for `name`, or null.
    const PackEntry* FindEntry(std::string_view name) const;
    uint8_t* ReadEntry(const PackEntry& entry);

    // Appends the name of every entry that may be offered, in entry order.
    void ListNames(std::vector<std::string>* names) const;

    const std::string& Path() const { return m_path; }
    const std::vector<PackEntry>& Entries() const { return m_entries; }
    const std::string& Problem() const { return m_problem; }
    bool IsOpen() const { return m_file.IsOpen() || m_inMemory; }

  private:
    bool ReadDirectory();
    bool Fail(std::string problem);
    // Reads up to `size` bytes at `offset`; the number read.
    size_t ReadAt(int64_t offset, void* buffer, size_t size);

    std::string m_path;
    uint8_t m_header[PackLayout::kHeaderSize] = {};
    host::ReadOnlyFile m_file;
    bool m_inMemory = false;
    std::vector<uint8_t> m_memory;
    int64_t m_fileSize = 0;
    std::vector<PackEntry> m_entries;
    std::string m_problem;
};
