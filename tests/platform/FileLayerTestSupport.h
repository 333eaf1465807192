#pragma once
// Scopes for the file layer's tests: a captured log, and a fresh working directory with no mounts.

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Files.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace testing_support {

// Starts the log in a temporary folder and keeps every line it writes.
class LogCapture {
  public:
    LogCapture() {
        Log::ResetForTest();
        Lines().clear();
        Log::Init(m_dir.str() + "/", &Capture);
        Lines().clear();
    }
    ~LogCapture() { Log::ResetForTest(); }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // How many lines hold `text`.
    static int Count(const std::string& text) {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

  private:
    static void Capture(const char* text) { Lines().emplace_back(text); }
    TempDir m_dir;
};

// A temporary working directory with the file layer reset, restored afterwards.
class FileLayerScope {
  public:
    FileLayerScope() : m_cwd(m_dir.path()) {
        Files::ResetForTest();
        host::ForgetCachedListings();
    }
    ~FileLayerScope() {
        Files::ResetForTest();
        host::ForgetCachedListings();
    }
    const TempDir& dir() const { return m_dir; }

  private:
    TempDir m_dir;
    ScopedWorkingDirectory m_cwd;
};

// The bytes of a buffer from Files::Load, with its size from Files::GetLastSize.
inline std::string Bytes(const uint8_t* data, int32_t size) {
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace testing_support
