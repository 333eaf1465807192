// scripts/setup run against stand-ins for the commands it calls (id, dpkg-query, sudo, apt-get),
// which record their calls: what it installs for playing and for testing, that apt waits for a
// lock another apt holds, and what a user without root sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptStubs.h"
#include "TestSupport.h"

namespace {

using script_stubs::Stub;
using testing_support::ReadFile;
using testing_support::TempDir;

struct Outcome {
    int status = -1;
    std::vector<std::string> aptCalls;  // one line of arguments per call
    std::string out, err;
};

class SetupScript : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path bin = m_dir / "bin";
        Stub(bin / "id", "[ \"$1\" = -u ] && echo \"$STUB_UID\"\n");
        Stub(bin / "dpkg-query", "[ -n \"$STUB_INSTALLED\" ] && printf 'install ok installed'\n");
        Stub(bin / "apt-get", "echo \"$*\" >> \"$STUB_LOG\"\n");
        Stub(bin / "sudo",
             "[ \"$1\" = -n ] || exit 9\nshift\n"
             "if [ -z \"$STUB_SUDO_OK\" ]; then echo 'sudo: a password is required' >&2; exit 1; fi\n"
             "exec \"$@\"\n");
    }

    Outcome Run(const std::string& argument, bool root, bool sudoWorks, bool installed) {
        const std::string log = (m_dir / "apt.log").string();
        std::filesystem::remove(log);
        std::ostringstream command;
        command << "env PATH=" << (m_dir / "bin").string() << ":/usr/bin:/bin"
                << " STUB_UID=" << (root ? 0 : 1000) << " STUB_LOG=" << log
                << " STUB_SUDO_OK=" << (sudoWorks ? "1" : "") << " STUB_INSTALLED=" << (installed ? "1" : "")
                << " bash " MORVESSA_SOURCE_DIR "/scripts/setup " << argument;
        const script_stubs::Ran ran = script_stubs::Run(command.str(), m_dir.path());
        return Outcome{ran.status, script_stubs::Lines(ReadFile(log)), ran.out, ran.err};
    }

  private:
    TempDir m_dir;
};

bool Installs(const Outcome& outcome, const std::string& package) {
    if (outcome.aptCalls.size() < 2) return false;
    std::istringstream words(outcome.aptCalls.back());
    for (std::string word; words >> word;)
        if (word == package) return true;
    return false;
}

TEST_F(SetupScript, InstallsWhatPlayingNeedsAndWhatTestingNeedsOnlyForTests) {
    const std::vector<std::string> forPlaying = {"g++",         "cmake",           "libsdl2-dev",
                                                 "libjpeg-dev", "fonts-comfortaa", "xdg-utils"};
    const std::vector<std::string> forTesting = {"libgtest-dev", "clang", "libclang-rt-dev",
                                                 "libbenchmark-dev"};
    const std::vector<std::string> never = {"libgmock-dev", "libjpeg62-turbo-dev"};
    const struct {
        const char* argument;
        bool tests;
    } cases[] = {{"", false}, {"test", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const Outcome outcome = Run(c.argument, true, false, false);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        ASSERT_EQ(outcome.aptCalls.size(), 2u);
        for (const std::string& call : outcome.aptCalls)
            EXPECT_EQ(call.rfind("-o DPkg::Lock::Timeout=300 ", 0), 0u) << call;
        EXPECT_EQ(outcome.aptCalls[0], "-o DPkg::Lock::Timeout=300 update -qq");
        for (const auto& package : forPlaying) EXPECT_TRUE(Installs(outcome, package)) << package;
        for (const auto& package : forTesting) EXPECT_EQ(Installs(outcome, package), c.tests) << package;
        for (const auto& package : never) EXPECT_FALSE(Installs(outcome, package)) << package;
        // clang and its fuzzer runtime by the names that follow Debian's default clang, so the
        // two always agree: never a version of their own, such as libclang-rt-14-dev.
        std::istringstream words(outcome.aptCalls.back());
        for (std::string word; words >> word;)
            EXPECT_FALSE(std::regex_search(word, std::regex("^(clang|libclang|llvm).*-[0-9]+(-|$)"))) << word;
    }
}

TEST_F(SetupScript, NeedsRootOnlyForMissingPackagesAndSaysSoInOneLine) {
    const struct {
        const char* label;
        bool root, sudoWorks, installed;
        int status;
        size_t aptCalls;
        bool oneErrorLine;
    } cases[] = {
        {"root", true, false, false, 0, 2, false},
        {"sudo without a password", false, true, false, 0, 2, false},
        {"sudo that asks for a password", false, false, false, 1, 0, true},
        {"nothing missing, no root", false, false, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome outcome = Run("test", c.root, c.sudoWorks, c.installed);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.aptCalls.size(), c.aptCalls);
        if (c.oneErrorLine) {
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
            EXPECT_NE(outcome.err.find("root"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find("libgtest-dev"), std::string::npos) << outcome.err;
        } else {
            EXPECT_EQ(outcome.err, "");
        }
        if (c.installed) {
            EXPECT_EQ(outcome.out, "");
        }
    }
}

}  // namespace
