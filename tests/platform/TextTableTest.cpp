// The translated-text parser and table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/FileLayerTestSupport.h"
#include "platform/TextTable.h"

namespace {

using testing_support::LogCapture;

// UTF-16LE bytes of `text` (each char16_t as two bytes).
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

const std::string kBom = "\xFF\xFE";

// A buffer laid out as Files::Load gives it: the bytes and two zero bytes, nothing more, so a
// read past it is caught by the sanitizers.
struct Buffer {
    explicit Buffer(const std::string& bytes) : size(static_cast<int32_t>(bytes.size())) {
        data.reset(new uint8_t[bytes.size() + 2]);
        std::memcpy(data.get(), bytes.data(), bytes.size());
        data[bytes.size()] = 0;
        data[bytes.size() + 1] = 0;
    }
    std::unique_ptr<uint8_t[]> data;
    int32_t size;
};

struct ParseCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
};

// gtest reports a case by its name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class TextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextParse, GivesTerminatedEntries) {
    Buffer buffer(GetParam().bytes);
    std::vector<TextEntry> entries;
    TextTable::Parse(buffer.data.get(), buffer.size, &entries);
    const auto& expected = GetParam().entries;
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(std::u16string(entries[i].key), expected[i].first) << i;
        EXPECT_EQ(std::u16string(entries[i].value), expected[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextParse,
    ::testing::Values(
        ParseCase{"TwoLines",
                  kBom + Utf16(u"Menu_OK=OK\r\nMenu_Back=Back\r\n"),
                  {{u"Menu_OK", u"OK"}, {u"Menu_Back", u"Back"}}},
        ParseCase{
            "BlankLinesAndIndentVanish", kBom + Utf16(u"a=1\r\n\r\n\t  b=2\n"), {{u"a", u"1"}, {u"b", u"2"}}},
        ParseCase{"EqualsInValue", kBom + Utf16(u"a=b=c"), {{u"a", u"b=c"}}},
        ParseCase{"TrailingBlankStays", kBom + Utf16(u"a=x  \r\n"), {{u"a", u"x  "}}},
        ParseCase{"BlanksInKey", kBom + Utf16(u"my key=v"), {{u"my key", u"v"}}},
        ParseCase{"OnlyAsciiUnitsAreSpecial",
                  kBom + Utf16(u"k=\u010D\u0A3D\u0D0A\r\n\u013Dk=v"),
                  {{u"k", u"\u010D\u0A3D\u0D0A"}, {u"\u013Dk", u"v"}}},
        ParseCase{"LineWithoutEqualsJoinsNextKey", kBom + Utf16(u"junk\r\nk=v"), {{u"junk\r\nk", u"v"}}},
        ParseCase{"LineBreakAfterMarkJoinsFirstKey", kBom + Utf16(u"\r\nk=v"), {{u"\r\nk", u"v"}}},
        ParseCase{"AnyTwoBytesAreTheMark", "ab" + Utf16(u"k=v"), {{u"k", u"v"}}},
        ParseCase{"ValueRunsToEvenEnd", kBom + Utf16(u"k=v"), {{u"k", u"v"}}},
        ParseCase{"ValueRunsToOddEnd", kBom + Utf16(u"k=vw") + "x", {{u"k", u"vw"}}},
        ParseCase{"EmptyValueAtEnd", kBom + Utf16(u"k="), {{u"k", u""}}},
        ParseCase{"KeyWithoutEqualsAtEndDropped", kBom + Utf16(u"a=1\nk"), {{u"a", u"1"}}},
        ParseCase{"OnlyTheMark", kBom, {}}, ParseCase{"OneByte", "\xFF", {}}, ParseCase{"Nothing", "", {}},
        ParseCase{"OddSizeMarkOnly", kBom + "k", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class TextTableFiles : public ::testing::Test {
  protected:
    void SetUp() override { TextTable::Clear(); }
    void TearDown() override { TextTable::Clear(); }
    testing_support::FileLayerScope m_scope;
};

TEST_F(TextTableFiles, LoadAllReadsEveryTextFileAndTheFirstKeyWins) {
    const auto text = m_scope.dir() / "Data" / "Library" / "text";
    testing_support::WriteFile(text / "a.txt", kBom + Utf16(u"Menu_OK=OK\r\nMenu_Back=Back\r\n"));
    testing_support::WriteFile(text / "b" / "c.txt",
                               kBom + Utf16(u"Menu_Back=Later\r\nTitle_Main=Morvessa\r\n"));
    testing_support::WriteFile(text / "d.TXT", kBom + Utf16(u"Upper=case\r\n"));
    testing_support::WriteFile(text / "e.x", kBom + Utf16(u"Sub=string\r\n"));
    EXPECT_TRUE(TextTable::LoadAll());
    EXPECT_EQ(std::u16string(TextTable::Lookup(u"Menu_Back")), u"Back");
    EXPECT_EQ(std::u16string(TextTable::Lookup(u"Title_Main")), u"Morvessa");
    EXPECT_EQ(std::u16string(TextTable::Lookup(u"Sub")), u"string");  // "x" occurs in "txt"
    LogCapture log;
    EXPECT_EQ(TextTable::Lookup(u"Upper"), nullptr);  // "TXT" does not occur in "txt"
    EXPECT_EQ(TextTable::Entries().size(), 5u);
}

TEST_F(TextTableFiles, MissLogsTheNarrowedKey) {
    LogCapture log;
    EXPECT_EQ(TextTable::Lookup(u"Menu_X"), nullptr);
    EXPECT_EQ(TextTable::Lookup(u"\u0141\u0142"), nullptr);
    EXPECT_EQ(TextTable::Lookup(std::u16string(300, u'k').c_str()), nullptr);
    ASSERT_EQ(LogCapture::Lines().size(), 3u);
    EXPECT_EQ(LogCapture::Lines()[0], "ERROR: Text not found 'Menu_X'\n");
    EXPECT_EQ(LogCapture::Lines()[1], "ERROR: Text not found 'AB'\n");
    EXPECT_EQ(LogCapture::Lines()[2], "ERROR: Text not found '" + std::string(255, 'k') + "'\n");
}

TEST_F(TextTableFiles, MissingFileAddsNothing) {
    EXPECT_TRUE(TextTable::LoadFile("Data\\Library\\text\\none.txt"));
    EXPECT_TRUE(TextTable::Entries().empty());
}

}  // namespace
