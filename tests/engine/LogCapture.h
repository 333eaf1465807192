#pragma once
// Collects the log lines written while it lives.

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Log.h"

class LogCapture {
public:
    LogCapture() {
        Log::Init(m_dir.str() + "/", &LogCapture::Collect);
        Lines().clear();
    }
    ~LogCapture() { Log::ResetForTest(); }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Collect(const char* text) { Lines().emplace_back(text); }
    testing_support::TempDir m_dir;
};
