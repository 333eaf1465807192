#include "game/app/RunFolders.h"

#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "host/Files.h"
#include "host/UserFolders.h"

namespace RunFolders {
namespace {

// The user's folder with one of the game's below it, ending in '/'; empty without the user's folder.
std::string Below(const std::string& userFolder, const char* name) {
    if (userFolder.empty()) return {};
    return userFolder + (userFolder.back() == '/' ? "" : "/") + name + "/";
}

// Whether the working directory holds the episode as a regular file (found without regard to case,
// as the game finds it). A file that cannot be read still counts: start-up then says what is wrong.
bool IsRunFolder() {
    const auto episode = host::ResolvePath(DataNames::kEpisodePath);
    if (!episode) return false;
    host::ReadOnlyFile file;
    const host::ReadOnlyFile::Opening opening = file.Open(*episode);
    return opening == host::ReadOnlyFile::Opening::Opened ||
           opening == host::ReadOnlyFile::Opening::CannotOpen;
}

}  // namespace

std::string InstalledDataFolder(const std::string& programPath, const std::string& dataFromProgram) {
    const size_t slash = programPath.rfind('/');
    if (slash == std::string::npos) return {};
    return programPath.substr(0, slash + 1) + dataFromProgram;
}

Choice Choose(const std::string& programPath, const std::string& dataFromProgram) {
    if (IsRunFolder()) return Choice::RunFolder;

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
