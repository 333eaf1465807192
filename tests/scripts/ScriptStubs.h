#pragma once
// What the tests of scripts/ share: stand-ins for the commands a script calls, small shell scripts
// in a folder put first on PATH that record how they were called, and a run of a script with its
// output kept.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace script_stubs {

// Writes an executable shell script.
inline void Stub(const std::filesystem::path& path, const std::string& body) {
    testing_support::WriteFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs a shell command line, its standard output and error going to files in `dir`.
inline Ran Run(const std::string& command, const std::filesystem::path& dir) {
    const std::string line = command + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing_support::ReadFile(dir / "out"),
            testing_support::ReadFile(dir / "err")};
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace script_stubs
