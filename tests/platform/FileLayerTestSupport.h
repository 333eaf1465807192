#pragma once
// Scopes for the file layer's tests: a fresh working directory with no mounts, and the captured
// log that they use with it.

#include <string>

#include "LogCapture.h"
#include "TestSupport.h"
#include "host/Files.h"
#include "platform/Files.h"

namespace testing_support {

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
