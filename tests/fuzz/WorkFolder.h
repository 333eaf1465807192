#pragma once
// A fuzz target that reads files works in a folder of its own, made on the first input and
// removed when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Makes the folder and changes into it; true the first time only.
inline bool EnterNewWorkFolder() {
    static bool s_entered = false;
    if (s_entered) return false;
    static std::string s_folder = (std::filesystem::temp_directory_path() / "morvessa-fuzz-XXXXXX").string();
    if (!mkdtemp(s_folder.data()) || chdir(s_folder.c_str()) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    });
    s_entered = true;
    return true;
}
