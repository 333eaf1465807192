#pragma once
// The byte layout of a data pack, shared by the reader (Pack) and the data kit's packer, so the
// two cannot drift apart. All numbers are 32-bit signed little-endian; offsets count from the
// start of the file. The header is 256 bytes and the reader looks at two of its fields only. Each
// record is 22 bytes; its name is zero-terminated, and the reader takes at least 14 bytes from the
// name's offset (a pack whose file ends sooner is damaged), so a writer pads the file after a
// short last name. Bytes the reader does not interpret are written as zero.

#include <cstddef>

namespace PackLayout {

constexpr size_t kHeaderSize = 256;
constexpr size_t kFirstRecord = 34;  // header: offset of the first record
constexpr size_t kRecordCount = 38;  // header: number of records; 0 or less is an empty pack

constexpr size_t kRecordSize = 22;
constexpr size_t kNameOffset = 0;     // record: offset of the entry's name
constexpr size_t kNextRecord = 8;     // record: offset of the next record
constexpr size_t kUnpackedSize = 12;  // record: the entry's size after inflation
constexpr size_t kStoredSize = 16;    // record: the size of its compressed data

constexpr size_t kMaxNameLength = 255;
// The reader takes up to the longest name and its zero from a name's offset, and wants at least
// this many of those bytes.
constexpr size_t kNameReadSize = kMaxNameLength + 1;
constexpr size_t kMinNameBytes = 14;

}  // namespace PackLayout
