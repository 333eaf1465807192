#pragma once
// Writes data packs in the layout the file layer reads: a 256-byte header (first record at byte
// 34, record count at byte 38), then for each file a 22-byte record, its name directly behind it
// with a terminating zero, and its zlib-compressed data directly behind the name. Records are
// chained in order; bytes the reader does not interpret are zero. The offsets and sizes are
// platform/PackLayout.h's, which the reader uses too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

struct PackInput {
    std::string name;  // relative, with backslashes
    std::vector<uint8_t> data;
};

// The pack's bytes for these files, in the order given. False, with the reason, when a name is
// empty, absolute, holds "..", is longer than 255 characters, or the pack would pass 2 GiB.
bool BuildPack(const std::vector<PackInput>& files, std::vector<uint8_t>* out, std::string* error);

// Every regular file below `folder`, named by its path relative to it with backslashes, in the
// file layer's listing order of whole names.
bool CollectFolder(const std::string& folder, std::vector<PackInput>* out, std::string* error);

// Packs every regular file below `folder` into `outPath`.
bool PackFolder(const std::string& folder, const std::string& outPath, std::string* error);

}  // namespace packer
