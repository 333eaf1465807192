// The one match of names without regard to case.
#include "platform/Names.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Files.h"

namespace {

TEST(EqualsNoCase, FoldsAsciiLettersOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Brick1", "bRICK1", true},
        {"", "", true},
        {"Data\\Sounds\\Click", "data\\sounds\\click", true},
        {"frame", "frames", false},  // a prefix is not the name
        {"@", "`", false},           // 0x40 and 0x60 differ only in the bit that folds letters
        {"[", "{", false},
        {"^", "~", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false},  // UTF-8 letters outside ASCII stay apart
        {"\xC0", "\xE0", false},                            // as do Latin-1 capitals and small letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

// A name must find the same file in a pack as on disk, where the host matches it.
TEST(EqualsNoCase, AgreesWithTheHostOnEveryPairOfBytes) {
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            const std::string a = {'n', static_cast<char>(x)};
            const std::string b = {'N', static_cast<char>(y)};
            ASSERT_EQ(EqualsNoCase(a, b), host::EqualsNoCase(a, b)) << x << " " << y;
        }
    }
}

}  // namespace
