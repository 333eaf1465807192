// scripts/test run in a copy of the tree whose scripts/setup and scripts/check-format are
// stand-ins, against stand-ins for cmake, ctest and nproc that record their calls: how many jobs
// it runs, the line it ends each phase with, and the verdict, also when a phase fails.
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

// What the stand-ins do, each thing by an environment variable.
struct Stand {
    // Goes into the command line unquoted, so a value with a blank must bring its own quotes. ""
    // differs from "-": it sets the variable to nothing.
    std::string parallelLevel = "-";  // CMAKE_BUILD_PARALLEL_LEVEL; "-" leaves it unset
    std::string setupStatus = "0";
    bool misformatted = false;  // check-format finds one of its three files misformatted
    // Compared as a whole with the folder given to `cmake --build`; empty matches none of the
    // folders.
    std::string failingBuild;   // the build folder whose build fails
    std::string failingTests;   // the build folder where one test fails
};

struct Outcome {
    int status = -1;
    // Calls of scripts/setup are logged as well but filtered out in Run.
    std::vector<std::string> calls;    // of cmake and ctest, one line each
    std::vector<std::string> summary;  // the lines after "== summary"
    std::string out, err;
};

class TestScript : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(Tree() / "scripts");
        std::filesystem::copy_file(MORVESSA_SOURCE_DIR "/scripts/test", Tree() / "scripts/test");
        // Logs its call before it exits with the chosen status, so a failing setup is recorded
        // too.
        Stub(Tree() / "scripts/setup", "echo \"setup $*\" >> \"$STUB_LOG\"\nexit \"$STUB_SETUP_STATUS\"\n");
        // The counts in these messages are what the format line of the summary is made from: "1 of
        // 3" becomes 2 passed, 1 failed.
        Stub(Tree() / "scripts/check-format",
             "if [ -n \"$STUB_MISFORMATTED\" ]; then\n"
             "  echo 'check-format: not formatted: a.cpp' >&2\n"
             "  echo 'check-format: 1 of 3 files are not formatted' >&2\n"
             "  exit 1\n"
             "fi\n"
             "echo 'check-format: every one of 3 files is formatted'\n");
        const std::filesystem::path bin = m_dir / "bin";
        // The number of jobs when no level is given.
        Stub(bin / "nproc", "echo 4\n");
        // Only a build can fail, and only in the chosen folder; configuring succeeds. The call is
        // logged first, so a failed build still appears among the calls.
        Stub(bin / "cmake",
             "echo \"cmake $*\" >> \"$STUB_LOG\"\n"
             "[ \"$1\" = --build ] && [ \"$2\" = \"$STUB_FAILING_BUILD\" ] && exit 1\n"
             "exit 0\n");
        // Five tests in each folder, one of build/ skipped; the fuzz runs are two.
        Stub(bin / "ctest",
             "echo \"ctest $* ASAN_OPTIONS=$ASAN_OPTIONS\" >> \"$STUB_LOG\"\n"
             "dir=\nwhile [ $# -gt 0 ]; do [ \"$1\" = --test-dir ] && dir=$2; shift; done\n"
             "total=5; skipped=0; bad=0\n"
             "[ \"$dir\" = build-fuzz ] && total=2\n"
             "[ \"$dir\" = build ] && skipped=1\n"
             "[ \"$dir\" = \"$STUB_FAILING_TESTS\" ] && bad=1\n"
             "echo \"$(( (total - bad) * 100 / total ))% tests passed, $bad tests failed out of $total\"\n"
             "echo\necho 'Total Test time (real) =   0.01 sec'\n"
             "[ $skipped -eq 0 ] || printf '\\nThe following tests did not run:\\n\\t  3 - desktop_session "
             "(Skipped)\\n'\n"
             "[ $bad -eq 0 ] || { printf '\\nThe following tests FAILED:\\n\\t  2 - a (Failed)\\n'; exit 8; "
             "}\n");
    }

    std::filesystem::path Tree() const { return m_dir / "tree"; }

    Outcome Run(const Stand& stand) {
        const std::string log = (m_dir / "calls.log").string();
        std::filesystem::remove(log);
        // Whatever the suite itself runs under (its own parallel level, the sanitizers' options)
        // stays out.
        std::string command =
            "env -u CMAKE_BUILD_PARALLEL_LEVEL -u ASAN_OPTIONS PATH=" + (m_dir / "bin").string() +
            ":/usr/bin:/bin STUB_LOG=" + log + " STUB_SETUP_STATUS=" + stand.setupStatus +
            " STUB_MISFORMATTED=" + (stand.misformatted ? "1" : "") +
            " STUB_FAILING_BUILD=" + stand.failingBuild + " STUB_FAILING_TESTS=" + stand.failingTests;
        // Added only on request, after `env -u` has removed an inherited value, so unset and empty
        // stay two different cases.
        if (stand.parallelLevel != "-") command += " CMAKE_BUILD_PARALLEL_LEVEL=" + stand.parallelLevel;
        command += " bash " + (Tree() / "scripts/test").string();
        const script_stubs::Ran ran = script_stubs::Run(command, m_dir.path());
        Outcome outcome{ran.status, {}, {}, ran.out, ran.err};
        // With setup left out, an empty list means that neither cmake nor ctest was called.
        for (const std::string& call : script_stubs::Lines(ReadFile(log)))
            if (call.rfind("setup ", 0) != 0) outcome.calls.push_back(call);
        bool inSummary = false;
        for (const std::string& line : script_stubs::Lines(ran.out)) {
            // Comes before the flag is set, so the "== summary" line itself is left out and the
            // first line kept is the one after it.
            if (inSummary) outcome.summary.push_back(line);
            inSummary = inSummary || line == "== summary";
        }
        return outcome;
    }

  private:
    TempDir m_dir;
};

// Compares the start of a call, so whatever arguments the script adds behind it don't matter to
// the test.
bool HasCall(const Outcome& outcome, const std::string& start) {
    for (const std::string& call : outcome.calls)
        if (call.rfind(start, 0) == 0) return true;
    return false;
}

TEST_F(TestScript, RunsAsManyJobsAsCmakeBuildParallelLevelSaysOrOneForEachProcessor) {
    const struct {
        const char* level;
        const char* jobs;
        const char* fuzzJobs;
    } cases[] = {{"-", "4", "2"}, {"", "4", "2"}, {"6", "6", "3"}, {"1", "1", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CMAKE_BUILD_PARALLEL_LEVEL ") + c.level);
        Stand stand;
        stand.parallelLevel = c.level;
        const Outcome outcome = Run(stand);
        // Stops here on a failed run, since the phases after the failure would have made no calls
        // to look for.
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        const std::string jobs = std::string(" -j ") + c.jobs;
        for (const char* folder : {"build", "build-asan"}) {
            EXPECT_TRUE(HasCall(outcome, "cmake --build " + std::string(folder) + jobs)) << folder;
            EXPECT_TRUE(HasCall(outcome, "ctest --test-dir " + std::string(folder) + jobs)) << folder;
        }
        // Only the fuzz runs are halved; building the fuzz targets uses the full number of jobs.
        EXPECT_TRUE(HasCall(outcome, "cmake --build build-fuzz" + jobs));
        EXPECT_TRUE(HasCall(outcome, std::string("ctest --test-dir build-fuzz -j ") + c.fuzzJobs));
    }
}

TEST_F(TestScript, RefusesAParallelLevelThatIsNoNumberOfJobs) {
    // A word, zero, a negative number and two numbers in one value.
    for (const char* level : {"x", "0", "-2", "4 5"}) {
        SCOPED_TRACE(level);
        Stand stand;
        // The quotes are for the shell that runs the command. Without them "4 5" would fall apart,
        // and env would take the 5 for the program to start.
        stand.parallelLevel = std::string("'") + level + "'";
        const Outcome outcome = Run(stand);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("CMAKE_BUILD_PARALLEL_LEVEL"), std::string::npos) << outcome.err;
        // The level is checked before any configuring, building or testing starts.
        EXPECT_TRUE(outcome.calls.empty());
    }
}

// Every phase ends with its own line; the closing line is the verdict over all of them, and it
// comes also when a phase fails, which stops the phases after it.
TEST_F(TestScript, EndsWithALineForEachPhaseAndTheVerdictAlsoWhenAPhaseFails) {
    const struct {
        const char* label;
        // Filled by position below: level, setup status, misformatted, failing build, failing
        // tests. The last two are both strings, so swapping those fields in Stand would still
        // compile but change which step fails.
        Stand stand;
        bool passes;
        // One line for each of the four phases, then a "stopped" line if setup or a build failed,
        // then the verdict. The verdict adds up the phases: 3 + 4 + 5 + 2 = 14 passed, with the
        // skipped test in neither count. A failed setup or build counts as one failure, so a
        // broken plain build gives 3 passed, 1 failed. A phase that ran and failed has its
        // failures in its own line and gets no "stopped" line: one failing sanitizer test gives 3
        // + 4 + 4 = 11 passed, 1 failed.
        std::vector<std::string> summary;
    } cases[] = {
        {"every phase passes",
         {"-", "0", false, "", ""},
         true,
         {"format: 3 passed, 0 failed", "tests: 4 passed, 0 failed (1 skipped)",
          "tests under the sanitizers: 5 passed, 0 failed", "fuzz runs: 2 passed, 0 failed",
          "passed: 14 passed, 0 failed"}},
        {"a misformatted file",
         {"-", "0", true, "", ""},
         false,
         {"format: 2 passed, 1 failed", "tests: not run", "tests under the sanitizers: not run",
          "fuzz runs: not run", "FAILED: 2 passed, 1 failed"}},
        {"a test under the sanitizers fails",
         {"-", "0", false, "", "build-asan"},
         false,
         {"format: 3 passed, 0 failed", "tests: 4 passed, 0 failed (1 skipped)",
          "tests under the sanitizers: 4 passed, 1 failed", "fuzz runs: not run",
          "FAILED: 11 passed, 1 failed"}},
        {"a fuzz target fails",
         {"-", "0", false, "", "build-fuzz"},
         false,
         {"format: 3 passed, 0 failed", "tests: 4 passed, 0 failed (1 skipped)",
          "tests under the sanitizers: 5 passed, 0 failed", "fuzz runs: 1 passed, 1 failed",
          "FAILED: 13 passed, 1 failed"}},
        {"the plain build fails",
         {"-", "0", false, "build", ""},
         false,
         {"format: 3 passed, 0 failed", "tests: not run: its build failed",
          "tests under the sanitizers: not run", "fuzz runs: not run",
          "stopped: build (warnings are errors) failed", "FAILED: 3 passed, 1 failed"}},
        {"the fuzz build fails",
         {"-", "0", false, "build-fuzz", ""},
         false,
         {"format: 3 passed, 0 failed", "tests: 4 passed, 0 failed (1 skipped)",
          "tests under the sanitizers: 5 passed, 0 failed", "fuzz runs: not run: its build failed",
          "stopped: fuzz build failed", "FAILED: 12 passed, 1 failed"}},
        {"setup fails",
         {"-", "1", false, "", ""},
         false,
         {"format: not run", "tests: not run", "tests under the sanitizers: not run", "fuzz runs: not run",
          "stopped: setup failed", "FAILED: 0 passed, 1 failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome outcome = Run(c.stand);
        // Only zero or not zero is compared; which status a failure gives is left open.
        EXPECT_EQ(outcome.status == 0, c.passes) << outcome.status;
        // The whole list is compared, so a missing, extra or reordered line fails the case.
        EXPECT_EQ(outcome.summary, c.summary) << outcome.out << outcome.err;
    }
}

TEST_F(TestScript, RunsTheSanitizerTestsWithLeakChecksAndThePlainOnesWithout) {
    // The defaults of Stand: no level set and nothing failing, so all the phases run and leave
    // their calls.
    const Outcome outcome = Run({});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    for (const std::string& call : outcome.calls) {
        if (call.rfind("ctest ", 0) != 0) continue;
        // The blank after the folder makes the name match as a whole. The calls for build and
        // build-fuzz both count as not sanitized here.
        const bool sanitized = call.rfind("ctest --test-dir build-asan ", 0) == 0;
        EXPECT_EQ(call.find("ASAN_OPTIONS=detect_leaks=1:") != std::string::npos, sanitized) << call;
    }
}

}  // namespace
