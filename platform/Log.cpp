#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>

#include "host/Debug.h"
#include "host/Files.h"

namespace Log {
namespace {

bool s_initialised = false;
bool s_disabled = false;  // no log file: the lines go to standard error
std::string s_path;       // on disk
Callback s_callback = nullptr;
char s_line[4096];
bool s_fixedTime = false;
host::LocalTime s_headerTime;

// Appends text the way a text-mode file on the game's original platform did: each LF as CR LF.
bool AppendTextMode(const char* text) {
    std::string converted;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') converted += '\r';
        converted += *p;
    }
    return host::AppendToFileOnDisk(s_path, converted);
}

// The folder on disk that the log files go into, ending in '/': the file folder when one is
// given, else the directory with its final separator as '/'.
std::string FileFolder(const std::string& directory, const std::string& fileFolder) {
    std::string folder = fileFolder.empty() ? directory : fileFolder;
    if (fileFolder.empty() && !folder.empty() && folder.back() == '\\') folder.back() = '/';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

void Init(const std::string& directory, Callback callback, const std::string& fileFolder) {
    s_initialised = true;
    s_disabled = false;
    s_callback = callback;
    s_path.clear();
    const host::LocalTime local = s_fixedTime ? s_headerTime : host::LocalTimeNow();
    char header[256] = {};
    std::snprintf(header, sizeof header, "Log started: %02d/%02d/%04d %02d:%02d \n", local.month, local.day,
                  local.year, local.hour, local.minute);
    const std::string folder = FileFolder(directory, fileFolder);
    for (int n = 0; n < 100; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%03d%s", "Log", n, ".txt");
        const std::string path = folder + name;
        if (!host::CreateFileOnDisk(path, header)) continue;
        s_path = path;
        break;
    }
    if (s_path.empty()) {
        s_disabled = true;
        host::TellUser("Morvessa keeps no log file: none could be made in " + folder +
                       "; the log goes to the standard error");
    }
    Printf("Working directory: %s\n", directory.c_str());
}

void Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_line, sizeof s_line, format, args);
    va_end(args);
    if (!s_initialised) return;
    if (s_disabled) {
        host::StandardErrorOutput(s_line);
    } else {
        host::DebugOutput(s_line);
        // A line the file did not take reaches standard error, unless it is shown there already.
        if (!AppendTextMode(s_line) && !host::DebugOutputShown()) host::StandardErrorOutput(s_line);
    }
    if (s_callback) s_callback(s_line);
}

void SetCallback(Callback callback) {
    s_callback = callback;
}

const std::string& FilePath() {
    return s_path;
}

void SetHeaderTimeForTest(const host::LocalTime* time) {
    s_fixedTime = time != nullptr;
    if (time) s_headerTime = *time;
}

void ResetForTest() {
    s_initialised = false;
    s_disabled = false;
    s_path.clear();
    s_callback = nullptr;
}

}  // namespace Log
