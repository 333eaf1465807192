#pragma once
// A fuzz target that reads files works in a folder of its own, made on the first input under the
// build folder's "fuzz-work" (MORVESSA_FUZZ_WORK) and named after the process id. The folder is
// removed when the process exits; libFuzzer ends a run that found a crash, a timeout or too much
// memory without exit handlers, so every process first removes the folders of processes that no
// longer run. Nothing is left in the system's temporary folder. libFuzzer reads its corpus files
// after the first input, so corpus folders are named by absolute paths.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef MORVESSA_FUZZ_WORK
#error "MORVESSA_FUZZ_WORK names the folder that holds the fuzz targets' work folders"
#endif

namespace fuzz_work {

// Folders named by a process id whose process has ended.
inline void RemoveFoldersOfEndedProcesses(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.size() > 9) continue;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (pid <= 0 || pid == getpid()) continue;
        if (kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace fuzz_work

// Makes the folder and changes into it; true the first time only.
inline bool EnterNewWorkFolder() {
    static bool s_entered = false;
    if (s_entered) return false;
    s_entered = true;
    // A plain array: it must still hold the name when the exit handler runs.
    static char s_folder[4096];
    const std::filesystem::path root = MORVESSA_FUZZ_WORK;
    std::error_code error;
    std::filesystem::create_directories(root, error);
    fuzz_work::RemoveFoldersOfEndedProcesses(root);
    const std::string folder = (root / std::to_string(getpid())).string();
    // A folder of this id is left by an ended process that had it before.
    std::filesystem::remove_all(folder, error);
    if (folder.size() >= sizeof s_folder || !std::filesystem::create_directory(folder, error)) std::abort();
    std::memcpy(s_folder, folder.c_str(), folder.size() + 1);
    if (chdir(s_folder) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        if (chdir("/") != 0) return;
        std::filesystem::remove_all(s_folder, ignored);
    });
    return true;
}

// Writes one input as the file `name` in the working directory, replacing what it held.
inline void WriteInputFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name, "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}
