#include "data/RunFolder.h"

#include <optional>

#include "engine/library/Library.h"
#include "host/Files.h"
#include "platform/Files.h"

namespace run_folder {

bool Open() {
    static const bool s_opened = [] {
        std::error_code error;
        std::filesystem::current_path(Path(), error);
        if (error) {
            return false;
        }
        const bool lang = Files::MountPack("lang.dat", "", 1) != 0;
        const bool game = Files::MountPack("game.dat", "", 1) != 0;
        return lang && game;
    }();
    return s_opened;
}

bool IsLoose(const std::string& gameName) {
    const std::optional<std::string> path = host::ResolvePath(gameName);
    return path && std::filesystem::is_regular_file(*path);
}

bool LibrariesRead() {
    static const bool s_read = Libraries::Init("");
    return s_read;
}

bool LoadFile(const std::string& gameName, std::string* bytes) {
    FileData file;
    if (!file.Load(gameName)) {
        return false;
    }
    bytes->assign(reinterpret_cast<const char*>(file.data), static_cast<std::size_t>(file.size));
    return true;
}

}  // namespace run_folder
