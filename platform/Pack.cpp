#include "platform/Pack.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace {

// Deflate cannot expand data by more than this factor (plus a few bytes of framing); an entry
// that claims more than its stored size allows is damaged, and is refused before allocating.
constexpr int64_t kMaxDeflateRatio = 1032;

}  // namespace

Pack::~Pack() {
    Close();
}

void Pack::Close() {
    m_file.Close();
    m_inMemory = false;
    m_memory.clear();
    m_memory.shrink_to_fit();
    m_entries.clear();
    m_path.clear();
    m_fileSize = 0;
}

bool Pack::Fail(std::string problem) {
    m_problem = std::move(problem);
    Close();
    return false;
}

bool Pack::Open(std::string_view path) {
    Close();
    m_problem.clear();
    const auto onDisk = host::ResolvePath(path);
    if (!onDisk) return false;
    int error = 0;
    switch (m_file.Open(*onDisk, &error)) {
        case host::ReadOnlyFile::Opening::Opened:
            break;
        case host::ReadOnlyFile::Opening::Folder:
            return Fail("a folder, not a file");
        case host::ReadOnlyFile::Opening::NotRegularFile:
            return Fail("not a regular file");
        case host::ReadOnlyFile::Opening::CannotOpen:
            return Fail(std::string("cannot be opened: ") + std::strerror(error));
        case host::ReadOnlyFile::Opening::CannotTakeSize:
            return Fail("cannot take its size");
    }
    m_fileSize = static_cast<int64_t>(m_file.Size());
    m_path = std::string(path);
    return ReadDirectory();
}

bool Pack::OpenBytes(std::string_view path, std::vector<uint8_t> bytes) {
    Close();
    m_problem.clear();
    m_memory = std::move(bytes);
    m_inMemory = true;
    m_fileSize = static_cast<int64_t>(m_memory.size());
    m_path = std::string(path);
    return ReadDirectory();
}

size_t Pack::ReadAt(int64_t offset, void* buffer, size_t size) {
    if (offset < 0 || offset >= m_fileSize || size == 0) return 0;
    const auto available = static_cast<uint64_t>(m_fileSize - offset);
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(size, available));
    if (m_inMemory) {
        std::copy_n(m_memory.data() + offset, wanted, static_cast<uint8_t*>(buffer));
        return wanted;
    }
    return m_file.ReadAt(static_cast<uint64_t>(offset), buffer, wanted);
}

bool Pack::ReadDirectory() {
    using namespace PackLayout;
    if (ReadAt(0, m_header, kHeaderSize) != kHeaderSize) return Fail("short header");
    const ByteReader header(m_header, kHeaderSize);
    const int32_t count = header.At(kRecordCount).I32LE();
    if (count <= 0) return true;
    // Every record takes 22 bytes of the file: a count beyond that cannot be real.
    if (int64_t{count} * int64_t{kRecordSize} > m_fileSize)
        return Fail("record count " + std::to_string(count) + " beyond the file's size");
    m_entries.reserve(static_cast<size_t>(count));
    int64_t record = header.At(kFirstRecord).I32LE();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[kRecordSize];
        if (record < 0 || ReadAt(record, bytes, kRecordSize) != kRecordSize)
            return Fail("short record " + std::to_string(i));
        const ByteReader fields(bytes, kRecordSize);
        const int64_t nameOffset = fields.At(kNameOffset).I32LE();
        PackEntry entry;
        entry.nextRecordOffset = fields.At(kNextRecord).I32LE();
        entry.unpackedSize = fields.At(kUnpackedSize).I32LE();
        entry.storedSize = fields.At(kStoredSize).I32LE();
        char name[kNameReadSize];
        const size_t got = nameOffset < 0 ? 0 : ReadAt(nameOffset, name, sizeof name);
        if (got < kMinNameBytes) return Fail("short name of record " + std::to_string(i));
        const auto* zero = static_cast<const char*>(std::memchr(name, 0, got));
        if (!zero) return Fail("unterminated name of record " + std::to_string(i));
        entry.name.assign(name, static_cast<size_t>(zero - name));
        if (entry.unpackedSize < 0 || entry.storedSize < 0)
            return Fail("negative size of entry " + entry.name);
        entry.dataOffset = record + int64_t{kRecordSize} + static_cast<int64_t>(entry.name.size()) + 1;
        if (entry.dataOffset + entry.storedSize > m_fileSize)
            return Fail("data of entry " + entry.name + " beyond the file's end");
        entry.refused = !Files::IsSafeRelativeName(entry.name);
        if (entry.refused)
            Log::Printf("Pack::Open( %s ). Refused entry name '%s'\n", m_path.c_str(), entry.name.c_str());
        m_entries.push_back(std::move(entry));
        record = m_entries.back().nextRecordOffset;
    }
    return true;
}

uint8_t* Pack::Find(std::string_view name, int32_t* outSize) {
    const PackEntry* entry = FindEntry(name);
    if (!entry) return nullptr;
    if (outSize) *outSize = entry->unpackedSize;
    return ReadEntry(*entry);
}

const PackEntry* Pack::FindEntry(std::string_view name) const {
    for (const auto& entry : m_entries)
        if (!entry.refused && EqualsNoCase(entry.name, name)) return &entry;
    return nullptr;
}

uint8_t* Pack::ReadEntry(const PackEntry& entry) {
    auto damaged = [&](const char* what) -> uint8_t* {
        if (!entry.damageLogged)
            Log::Printf("Pack::ReadEntry( %s ). Damaged entry '%s': %s\n", m_path.c_str(), entry.name.c_str(),
                        what);
        entry.damageLogged = true;
        return nullptr;
    };
    if (entry.refused || entry.storedSize < 0 || entry.unpackedSize < 0) return damaged("bad sizes");
    if (int64_t{entry.unpackedSize} > int64_t{entry.storedSize} * kMaxDeflateRatio + 64)
        return damaged("unpacked size beyond what its data can hold");
    const auto storedSize = static_cast<size_t>(entry.storedSize);
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[storedSize + 1]);
    if (!stored) return damaged("out of memory");
    if (ReadAt(entry.dataOffset, stored.get(), storedSize) != storedSize) return damaged("short data");
    const auto unpackedSize = static_cast<uint64_t>(entry.unpackedSize);
    std::unique_ptr<uint8_t[]> unpacked(new (std::nothrow) uint8_t[unpackedSize + 2]);
    if (!unpacked) return damaged("out of memory");
    uLongf length = static_cast<uLongf>(unpackedSize);
    const int result = uncompress(unpacked.get(), &length, stored.get(), static_cast<uLong>(storedSize));
    if (result != Z_OK || length != unpackedSize) return damaged("data does not inflate to its size");
    unpacked[unpackedSize] = 0;
    unpacked[unpackedSize + 1] = 0;
    return unpacked.release();
}

void Pack::ListNames(std::vector<std::string>* names) const {
    for (const auto& entry : m_entries)
        if (!entry.refused) names->push_back(entry.name);
}
