#include "game/app/RunFolders.h"

#include "engine/scene/Engine.h"
#include "host/Files.h"
#include "host/UserFolders.h"

namespace RunFolders {
namespace {

// The user's folder with one of the game's below it, ending in '/'; empty without the user's folder.
std::string Below(const std::string& userFolder, const char* name) {
    if (userFolder.empty()) return {};
    return userFolder + (userFolder.back() == '/' ? "" : "/") + name + "/";
}

}  // namespace

std::string InstalledDataFolder(const std::string& programPath, const std::string& dataFromProgram) {
    const size_t slash = programPath.rfind('/');
    if (slash == std::string::npos) return {};
    return programPath.substr(0, slash + 1) + dataFromProgram;
}

Choice Choose(const std::string& programPath, const std::string& dataFromProgram) {
    // The game finds "Data" without regard to case, and so does this test.
    const auto data = host::ResolvePath("Data");
    if (data && host::IsFolderOnDisk(*data)) return Choice::RunFolder;

    Engine::Output.workingDirectory = false;
    Engine::Output.log = Below(host::UserStateFolder(), kStateFolderName);
    Engine::Output.screenshots = Below(host::UserPicturesFolder(), kPicturesFolderName);
    const std::string installed = InstalledDataFolder(programPath, dataFromProgram);
    if (installed.empty() || !host::IsFolderOnDisk(installed + "/Data") ||
        !host::ChangeToFolderOnDisk(installed))
        return Choice::NoData;
    return Choice::InstalledData;
}

}  // namespace RunFolders
