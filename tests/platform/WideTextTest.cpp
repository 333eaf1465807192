#include "platform/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const std::u16string& s) { return NarrowBytes(s); }

TEST(FormatWideTest, TableOfFormats) {
    const char16_t* nullText = nullptr;
    struct Case {
        std::u16string got;
        const char* expected;
    };
    const Case cases[] = {
        {FormatWide(u"plain"), "plain"},
        {FormatWide(u"%d|%i|%u", -5, 7, 3000000000u), "-5|7|3000000000"},
        {FormatWide(u"%x %X %#x %#X", 255, 255u, 255, 0), "ff FF 0xff 0"},
        {FormatWide(u"%x", -1), "ffffffff"},
        {FormatWide(u"%u", -1), "4294967295"},
        {FormatWide(u"%d", int64_t{-1} << 40), "-1099511627776"},
        {FormatWide(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42), "[   42][42   ][-0042][+42][ 42]"},
        {FormatWide(u"[%.3d][%8.3d][%.0d]", 7, -7, 0), "[007][    -007][]"},
        {FormatWide(u"[%*d][%-*d][%.*s]", 4, 1, 3, 2, 2, u"abcdef"), "[   1][2  ][ab]"},
        {FormatWide(u"%c%c%c", u'A', 'b', 67), "AbC"},
        {FormatWide(u"[%5c][%-3c]", u'x', u'y'), "[    x][y  ]"},
        {FormatWide(u"%s and %s", u"wide", std::string("narrow")), "wide and narrow"},
        {FormatWide(u"[%6s][%-6s][%.2s]", u"abc", u"abc", u"abc"), "[   abc][abc   ][ab]"},
        {FormatWide(u"[%s]", nullText), "[]"},
        {FormatWide(u"100%% sure"), "100% sure"},
        {FormatWide(u"%ld %lu %hd %lld %ls", 1, 2u, 3, 4ll, u"five"), "1 2 3 4 five"},
        // A shown text that holds a percent sign is copied literally.
        {FormatWide(u"%s", u"50% off %d"), "50% off %d"},
        // Conversions without an argument of their type are written out as they stand.
        {FormatWide(u"%d points"), "%d points"},
        {FormatWide(u"%s scored %d", 12), "%s scored 12"},
        {FormatWide(u"%d %s", u"text"), "%d text"},
        {FormatWide(u"%c", u"str"), "%c"},
        {FormatWide(u"%*d", u"x", 5), "%*d"},
        {FormatWide(u"%5.2f and %p", 3), "%5.2f and %p"},
        {FormatWide(u"ends with %"), "ends with %"},
        {FormatWide(u"ends with %-0"), "ends with %-0"},
        {FormatWide(u"%d %d", 1), "1 %d"},
        {FormatWide(nullText, 1), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Narrow(c.got));
}

TEST(FormatWideTest, WideCharactersPassThroughUnchanged) {
    const std::u16string name = u"\u00C5sa \u4E2D";
    EXPECT_EQ(u"Name: \u00C5sa \u4E2D!", FormatWide(u"Name: %s!", name));
    EXPECT_EQ(u"\u00E9", FormatWide(u"%c", char16_t{0xE9}));
}

TEST(FormatWideTest, BoundedOutputIsCutAndTerminated) {
    char16_t buffer[8];
    EXPECT_EQ(7u, FormatWideInto(buffer, 8, u"%s", u"0123456789"));
    EXPECT_EQ(u"0123456", std::u16string(buffer));
    EXPECT_EQ(3u, FormatWideInto(buffer, 8, u"%d", 123));
    EXPECT_EQ(u"123", std::u16string(buffer));
    // A huge width stays inside the buffer.
    EXPECT_EQ(7u, FormatWideInto(buffer, 8, u"%999999999d", 1));
    EXPECT_EQ(0u, FormatWideInto(buffer, 0, u"abc"));
    EXPECT_EQ(1u << 20, FormatWide(u"%99999999d", 1).size());
}

TEST(FormatWideTest, BytesWidenAndNarrowOneByOne) {
    const std::string bytes = "A\xE9Z";
    const std::u16string wide = WidenBytes(bytes);
    ASSERT_EQ(3u, wide.size());
    EXPECT_EQ(0xE9, wide[1]);
    EXPECT_EQ(bytes, NarrowBytes(wide));
    EXPECT_EQ(0u, WideLength(nullptr));
    EXPECT_EQ(3u, WideLength(u"abc"));
}

}  // namespace
