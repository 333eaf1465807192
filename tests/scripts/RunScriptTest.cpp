// scripts/run in a copy of the tree whose scripts/setup and built program are stand-ins, against
// stand-ins for cmake and nproc, all of which record their calls: what it configures and builds,
// that it never changes the options of a build folder made before (which scripts/test shares),
// and where it starts the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptStubs.h"
#include "TestSupport.h"

namespace {

using script_stubs::Stub;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(RunScript, BuildsTheRunFolderAndStartsTheGameThereKeepingTheOptionsOfABuildFolderMadeBefore) {
    const struct {
        const char* label;
        bool configured;    // build/ holds a configuration already
        const char* level;  // CMAKE_BUILD_PARALLEL_LEVEL; null leaves it unset
        const char* configure;
        const char* jobs;
    } cases[] = {
        {"a first run", false, nullptr,
         "cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVESSA_TESTS=OFF", "4"},
        {"a build folder made before", true, nullptr, "cmake -S . -B build", "4"},
        {"jobs as CMAKE_BUILD_PARALLEL_LEVEL says", true, "3", "cmake -S . -B build", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::filesystem::path tree = dir / "tree";
        std::filesystem::create_directories(tree / "scripts");
        std::filesystem::copy_file(MORVESSA_SOURCE_DIR "/scripts/run", tree / "scripts/run");
        Stub(tree / "scripts/setup", "echo \"setup $*\" >> \"$STUB_LOG\"\n");
        Stub(tree / "build/run/morvessa", "echo \"morvessa $* in $(pwd)\" >> \"$STUB_LOG\"\n");
        if (c.configured) testing_support::WriteFile(tree / "build/CMakeCache.txt", "");
        Stub(dir / "bin/cmake", "echo \"cmake $*\" >> \"$STUB_LOG\"\n");
        Stub(dir / "bin/nproc", "echo 4\n");
        const std::string log = (dir / "calls.log").string();
        std::string command = "env -u CMAKE_BUILD_PARALLEL_LEVEL PATH=" + (dir / "bin").string() +
                              ":/usr/bin:/bin STUB_LOG=" + log;
        if (c.level) command += std::string(" CMAKE_BUILD_PARALLEL_LEVEL=") + c.level;
        command += " bash " + (tree / "scripts/run").string() + " --window 'two words'";

        const script_stubs::Ran ran = script_stubs::Run(command, dir.path());
        EXPECT_EQ(ran.status, 0) << ran.err;
        const std::vector<std::string> expected = {
            "setup ", c.configure, std::string("cmake --build build -j ") + c.jobs + " --target run-folder",
            "morvessa --window two words in " + (tree / "build/run").string()};
        EXPECT_EQ(script_stubs::Lines(ReadFile(log)), expected) << ran.err;
    }
}

}  // namespace
