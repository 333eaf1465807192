#include "tools/packer/PackWriter.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/Files.h"
#include "platform/Files.h"
#include "platform/PackLayout.h"

namespace packer {
namespace {

void PutInt32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*out)[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool BuildPack(const std::vector<PackInput>& files, std::vector<uint8_t>* out, std::string* error) {
    std::vector<uint8_t> pack(PackLayout::kHeaderSize, 0);
    if (!files.empty()) PutInt32(&pack, PackLayout::kFirstRecord, PackLayout::kHeaderSize);
    PutInt32(&pack, PackLayout::kRecordCount, static_cast<uint32_t>(files.size()));
    size_t lastName = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const PackInput& file = files[i];
        if (!Files::IsSafeRelativeName(file.name) || file.name.size() > PackLayout::kMaxNameLength ||
            file.name.find('\0') != std::string::npos) {
            if (error) *error = "cannot store the name '" + file.name + "'";
            return false;
        }
        const uLong size = static_cast<uLong>(file.data.size());
        uLongf storedSize = compressBound(size);
        std::vector<uint8_t> stored(storedSize);
        int result = compress(stored.data(), &storedSize, file.data.data(), size);
        // What deflate hardly shrinks (pictures, music and sounds compressed already) goes in
        // stored blocks: the reader then inflates it at the speed of a copy.
        if (result == Z_OK && storedSize > size - size / 4) {
            storedSize = compressBound(size);
            result = compress2(stored.data(), &storedSize, file.data.data(), size, Z_NO_COMPRESSION);
        }
        if (result != Z_OK) {
            if (error) *error = "cannot compress '" + file.name + "'";
            return false;
        }
        const size_t record = pack.size();
        const size_t name = record + PackLayout::kRecordSize;
        const size_t data = name + file.name.size() + 1;
        const size_t next = data + storedSize;
        if (next > 0x7FFFFFFF || file.data.size() > 0x7FFFFFFF) {
            if (error) *error = "the pack would pass 2 GiB at '" + file.name + "'";
            return false;
        }
        pack.resize(data, 0);
        PutInt32(&pack, record + PackLayout::kNameOffset, static_cast<uint32_t>(name));
        PutInt32(&pack, record + PackLayout::kNextRecord,
                 i + 1 < files.size() ? static_cast<uint32_t>(next) : 0);
        PutInt32(&pack, record + PackLayout::kUnpackedSize, static_cast<uint32_t>(file.data.size()));
        PutInt32(&pack, record + PackLayout::kStoredSize, static_cast<uint32_t>(storedSize));
        std::copy(file.name.begin(), file.name.end(), pack.begin() + static_cast<std::ptrdiff_t>(name));
        pack.insert(pack.end(), stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(storedSize));
        lastName = name;
    }
    // The reader wants that many bytes from a name's offset to the end of the file.
    if (!files.empty() && pack.size() - lastName < PackLayout::kMinNameBytes)
        pack.resize(lastName + PackLayout::kMinNameBytes, 0);
    *out = std::move(pack);
    return true;
}

bool CollectFolder(const std::string& folder, std::vector<PackInput>* out, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(folder);
    if (!fs::is_directory(root, ec)) {
        if (error) *error = "not a folder: " + folder;
        return false;
    }
    std::vector<PackInput> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = fs::relative(it->path(), root, ec).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read " + it->path().string();
            return false;
        }
        PackInput file;
        file.name = std::move(name);
        file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        files.push_back(std::move(file));
    }
    if (ec) {
        if (error) *error = "cannot walk " + folder + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end(),
              [](const PackInput& a, const PackInput& b) { return host::NameLess(a.name, b.name); });
    *out = std::move(files);
    return true;
}

bool PackFolder(const std::string& folder, const std::string& outPath, std::string* error) {
    std::vector<PackInput> files;
    std::vector<uint8_t> pack;
    if (!CollectFolder(folder, &files, error) || !BuildPack(files, &pack, error)) return false;
    const std::string temporary = outPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        if (!out.flush()) {
            if (error) *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, outPath, ec);
    if (ec) {
        if (error) *error = "cannot write " + outPath + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace packer
