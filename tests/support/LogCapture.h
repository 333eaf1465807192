#pragma once
// Collects the log lines written while a capture lives. The log starts afresh in a temporary
// folder; the lines it writes on starting are left out. The log's mirror is a plain function, so
// the lines live in one list that every capture shares: one capture lives at a time.

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Log.h"

namespace testing_support {

class LogCapture {
  public:
    LogCapture() {
        Log::ResetForTest();
        Log::Init(m_dir.str() + "/", &LogCapture::Collect);
        Lines().clear();
    }
    ~LogCapture() { Log::ResetForTest(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each line as the log wrote it, with its line end.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Clear() { Lines().clear(); }
    // How many lines hold `text`.
    static int Count(const std::string& text) {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // The lines one after the other, for texts that span lines.
    static std::string Text() {
        std::string text;
        for (const std::string& line : Lines()) text += line;
        return text;
    }
    static bool Contains(const std::string& part) { return Text().find(part) != std::string::npos; }

  private:
    static void Collect(const char* text) { Lines().emplace_back(text); }
    TempDir m_dir;
};

}  // namespace testing_support
