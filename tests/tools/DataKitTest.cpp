#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/TextTable.h"
#include "tools/datakit/DataKit.h"

namespace {

TEST(DataKitText, ConvertsToUtf16WithByteOrderMarkAndReadsBackInTheTextTable) {
    const DataKit::Result result =
        DataKit::ConvertTextSource("Menu_OK=OK\n\nMenu_Back=Zp\xC4\x9Bt\nKey=a=b\nWide=\xF0\x9F\x99\x82\n");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_GE(result.bytes.size(), 2u);
    EXPECT_EQ(result.bytes[0], 0xFF);
    EXPECT_EQ(result.bytes[1], 0xFE);

    std::vector<uint8_t> buffer = result.bytes;
    buffer.push_back(0);
    buffer.push_back(0);
    std::vector<TextEntry> entries;
    TextTable::Parse(buffer.data(), static_cast<int32_t>(result.bytes.size()), &entries);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(std::u16string(entries[0].key), u"Menu_OK");
    EXPECT_EQ(std::u16string(entries[0].value), u"OK");
    EXPECT_EQ(std::u16string(entries[1].value), u"Zp\u011Bt");
    EXPECT_EQ(std::u16string(entries[2].key), u"Key");
    EXPECT_EQ(std::u16string(entries[2].value), u"a=b");
    EXPECT_EQ(std::u16string(entries[3].value), u"\U0001F642");
}

TEST(DataKitText, RefusesWhatTheGameWouldReadDifferently) {
    struct Case {
        const char* source;
        const char* error;
    };
    const char* notText = "1: not UTF-8 text without control characters";
    const Case cases[] = {
        {"Menu_OK\n", "1: no '=' after the key"},
        {"=OK\n", "1: empty key"},
        {"Menu OK=OK\n", "1: blanks in the key"},
        {"A=1\nA=2\n", "2: the key is given twice"},
        {"A=1 \n", "1: blanks around the value"},
        {"A= 1\n", "1: blanks around the value"},
        {"A=1\n  \n", "2: a blank line holds blanks"},
        {"A=\xC0\xAF\n", notText},      // overlong form of '/'
        {"A=\xED\xA0\x80\n", notText},  // a surrogate code point
        {"A=\x80\n", notText},          // a lone continuation byte
        {"A=\xE2\x82\n", notText},      // cut short
        {"\xEF\xBB\xBF"
         "A=1\n",
         notText},  // a byte-order mark of its own
        {"A=a\tb\n", notText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const DataKit::Result result = DataKit::ConvertTextSource(c.source);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(DataKitIni, WritesTheCanonicalFormThatTheIniReaderReads) {
    const DataKit::Result result = DataKit::ConvertIniSource(
        "[data]\nsize = 1\n  data1=sky.jpg,800,600  \n\n[objects]\nname1 = sky\nvalues1 =\n");
    ASSERT_TRUE(result.ok) << result.error;
    const std::string text(result.bytes.begin(), result.bytes.end());
    EXPECT_EQ(text,
              "[data]\r\nsize = 1\r\ndata1 = sky.jpg,800,600\r\n\r\n[objects]\r\n"
              "name1 = sky\r\nvalues1 = \r\n");
    IniFile ini;
    ini.LoadText(text);
    std::string value;
    ASSERT_TRUE(ini.GetString(value, "data1", "data"));
    EXPECT_EQ(value, "sky.jpg,800,600");
    ASSERT_TRUE(ini.GetString(value, "values1", "objects"));
    EXPECT_EQ(value, "");
}

TEST(DataKitIni, RefusesCommentsBracketsAndSecondEquals) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"[data]\n; a comment\n", "2: a comment line"},
        {"[data]\n# a comment\n", "2: a comment line"},
        {"[data]\nname1 = a[1]\n", "2: brackets in an entry line"},
        {"[data]\nvalues1 = a=b\n", "2: '=' inside a value"},
        {"[data]\njust words\n", "2: no '=' in an entry line"},
        {"[data]\n = 1\n", "2: empty key"},
        {"size = 1\n", "1: an entry before the first section"},
        {"[da]ta]\n", "1: a section line is [name]"},
        {"[data\n", "1: a section line is [name]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const DataKit::Result result = DataKit::ConvertIniSource(c.source);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
