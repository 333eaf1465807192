#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "host/WebOpener.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(WebOpener, OnlyPlainHttpAddressesPass) {
    struct Case {
        const char* text;
        const char* expected;  // empty when refused
    } cases[] = {
        {"https://example.org/morvessa", "https://example.org/morvessa"},
        {"  http://example.org\r\n", "http://example.org"},
        {"HTTPS://EXAMPLE.ORG", "HTTPS://EXAMPLE.ORG"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"https://example.org/\nrm -rf", ""},
        {"https://example.org/a b", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(host::CheckWebAddress(c.text, &problem), c.expected) << c.text;
        EXPECT_EQ(problem.empty(), c.expected[0] != 0) << c.text;
    }
}

TEST(WebOpener, StartsXdgOpenWithTheAddressAsItsOneArgument) {
    TempDir dir;
    const auto record = dir / "args";
    const auto opener = dir / "xdg-open";
    WriteFile(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + record.string() + ".part\"\nmv \"" +
                          record.string() + ".part\" \"" + record.string() + "\"\n");
    chmod(opener.c_str(), 0755);
    ScopedEnv path("PATH", dir.str() + ":" + std::getenv("PATH"));

    std::string problem;
    EXPECT_FALSE(host::OpenWebAddress("file:///etc/passwd", &problem));
    ASSERT_TRUE(host::OpenWebAddress(" https://example.org/a?b=1&c=$(id)\n", &problem)) << problem;
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(record), "1|https://example.org/a?b=1&c=$(id)|");
}

}  // namespace
