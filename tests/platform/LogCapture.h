#pragma once
// Collects the log lines written during a test into a string.

#include <string>

#include "TestSupport.h"
#include "platform/Log.h"

class LogCapture {
public:
    LogCapture() {
        s_text.clear();
        Log::Init(m_dir.str() + "/", &LogCapture::Append);
    }
    ~LogCapture() { Log::ResetForTest(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return s_text; }
    void Clear() { s_text.clear(); }
    bool Contains(const std::string& part) const { return s_text.find(part) != std::string::npos; }

private:
    static void Append(const char* line) { s_text += line; }
    static inline std::string s_text;
    testing_support::TempDir m_dir;
};
