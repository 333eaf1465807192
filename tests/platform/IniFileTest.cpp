// The INI text parser and lookups, and the registry half over the settings store.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileLayerTestSupport.h"
#include "platform/IniFile.h"
#include "platform/PackLayout.h"

namespace {

using testing_support::LogCapture;

struct Expected {
    const char* section;
    const char* key;
    const char* value;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Expected> entries;  // every entry of every section, in order
};

// gtest reports a case by its name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Expected> All(const IniFile& ini) {
    std::vector<Expected> all;
    for (const auto& s : ini.Sections())
        for (const auto& e : s.entries) all.push_back({s.name.c_str(), e.key.c_str(), e.value.c_str()});
    return all;
}

class IniParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, GivesTheSectionsAndEntries) {
    IniFile ini;
    ini.LoadText(GetParam().text);
    const auto all = All(ini);
    const auto& expected = GetParam().entries;
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_STREQ(all[i].section, expected[i].section) << i;
        EXPECT_STREQ(all[i].key, expected[i].key) << i;
        EXPECT_STREQ(all[i].value, expected[i].value) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniParse,
    ::testing::Values(
        ParseCase{"DefaultThenSection",
                  "a = 1\r\n[Game]\r\nspeed= 2 \r\nspeed=3",
                  {{"Default", "a", "1"}, {"Game", "speed", "3"}}},
        ParseCase{"SectionNameNotTrimmed", "[ Audio ]\nk=v", {{" Audio ", "k", "v"}}},
        ParseCase{
            "FurtherEqualsEndsValue", "a=b=c\nd==e\n====\n", {{"Default", "a", "b"}, {"Default", "d", "e"}}},
        ParseCase{"LeadingEqualsSkipped", "=x", {{"Default", "x", ""}}},
        ParseCase{"BlankLineIsEmptyEntry", "   \n", {{"Default", "", ""}}},
        ParseCase{"NoComments", ";note\n#x=1", {{"Default", ";note", ""}, {"Default", "#x", "1"}}},
        ParseCase{"BracketsMakeASectionLine", "name=a[1]\nk=v", {{"1", "k", "v"}}},
        ParseCase{"BracketsInEitherOrder", "x]y[z\nk=v", {{"z", "k", "v"}}},
        ParseCase{"EmptyBracketsNameAClosingBracket", "[]\nk=v", {{"]", "k", "v"}}},
        ParseCase{"TabStays", "k=\tv", {{"Default", "k", "\tv"}}},
        ParseCase{"RepeatedKeyKeepsPlaceTakesLastValue",
                  "k=1\nj=0\nk=2",
                  {{"Default", "k", "2"}, {"Default", "j", "0"}}},
        ParseCase{"RepeatedSectionMerges",
                  "[A]\nx=1\n[B]\ny=2\n[A]\nz=3",
                  {{"A", "x", "1"}, {"A", "z", "3"}, {"B", "y", "2"}}},
        ParseCase{"StopsAtZeroByte",
                  std::string("a=1\nb=2\0c=3\n", 12),
                  {{"Default", "a", "1"}, {"Default", "b", "2"}}},
        ParseCase{"CrAnywhereDropped", "k\r=v\ra\r\n", {{"Default", "k", "va"}}},
        ParseCase{
            "FrameScriptKey", "[Action0]\nsrcstr 0 = frame(0);\n", {{"Action0", "srcstr 0", "frame(0);"}}},
        ParseCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, LookupsAreExactAndDefaultToDefault) {
    IniFile ini;
    ini.LoadText(
        "top=1\n[Game]\nName=Lines\nflag=TRUE\nno=False\nseven=7\nyes=yes\nnum=12abc\nbig=99999999999\n");
    std::string s = "unchanged";
    EXPECT_TRUE(ini.GetString(s, "top"));
    EXPECT_EQ(s, "1");
    EXPECT_FALSE(ini.GetString(s, "name", "Game"));
    EXPECT_FALSE(ini.GetString(s, "Name", "game"));
    EXPECT_EQ(s, "1");
    EXPECT_EQ(ini.GetBool("flag", "Game"), 1);
    EXPECT_EQ(ini.GetBool("no", "Game"), 0);
    EXPECT_EQ(ini.GetBool("seven", "Game"), 7);
    EXPECT_EQ(ini.GetBool("yes", "Game"), 0);
    EXPECT_EQ(ini.GetBool("missing", "Game"), 0);
    int32_t n = 5;
    EXPECT_TRUE(ini.GetInt(n, "num", "Game"));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(ini.GetInt(n, "big", "Game"));
    EXPECT_EQ(n, INT32_MAX);
    n = 5;
    EXPECT_FALSE(ini.GetInt(n, "missing", "Game"));
    EXPECT_EQ(n, 0);
    char buffer[4] = "xyz";
    EXPECT_TRUE(ini.GetStringBuffer(buffer, sizeof buffer, "Name", "Game"));
    EXPECT_STREQ(buffer, "Lin");
    EXPECT_FALSE(ini.GetStringBuffer(buffer, sizeof buffer, "Nope", "Game"));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(ini.GetStringBuffer(buffer, 0, "Name", "Game"));  // no room: nothing written
}

// A key repeated in a section, itself repeated, is found with its last value; a new text forgets
// every section and key of the old one.
TEST(IniFile, LookupsFindTheLastValueAndForgetReplacedTexts) {
    IniFile ini;
    ini.LoadText("[A]\nk=1\n[B]\nk=2\n[A]\nk=3\nj=4\n");
    std::string s;
    EXPECT_TRUE(ini.GetString(s, "k", "A"));
    EXPECT_EQ(s, "3");
    EXPECT_TRUE(ini.GetString(s, "k", "B"));
    EXPECT_EQ(s, "2");
    ini.LoadText("k=9\n");
    EXPECT_FALSE(ini.GetString(s, "k", "A"));
    EXPECT_FALSE(ini.GetString(s, "j", "A"));
    EXPECT_TRUE(ini.GetString(s, "k"));
    EXPECT_EQ(s, "9");
    ini.SetValue(" k ", " 10 ", IniFile::kDefaultSection);
    EXPECT_TRUE(ini.GetString(s, "k"));
    EXPECT_EQ(s, "10");
    ASSERT_EQ(ini.Sections().size(), 1u);
    EXPECT_EQ(ini.Sections()[0].entries.size(), 1u);
}

TEST(IniFile, LoadReadsThroughTheFileLayerAndReplaces) {
    testing_support::FileLayerScope scope;
    testing_support::WriteFile(scope.dir() / "Data" / "Library" / "library.ini",
                               std::string("[data]\nk=v\n"));
    testing_support::WriteFile(scope.dir() / "second.ini", std::string("[other]\nj=w\n"));
    testing_support::WriteFile(scope.dir() / "empty.ini", std::string());
    IniFile ini;
    ASSERT_TRUE(ini.Load("data\\LIBRARY\\library.ini"));
    std::string value;
    EXPECT_TRUE(ini.GetString(value, "k", "data"));
    ASSERT_TRUE(ini.Load("second.ini"));
    EXPECT_FALSE(ini.GetString(value, "k", "data"));
    EXPECT_TRUE(ini.Load("empty.ini"));
    EXPECT_TRUE(ini.Sections().empty());
    ini.LoadText("a=1");
    EXPECT_FALSE(ini.Load("missing.ini"));
    EXPECT_TRUE(ini.Sections().empty());
}

// "[s]" and "k=<value>", padded with blanks (which the value loses) to `size` bytes.
std::string PaddedText(const std::string& value, size_t size) {
    std::string text = "[s]\nk=" + value;
    text.resize(size - 1, ' ');
    return text + "\n";
}

// A data pack of one entry named `name` holding `text` deflated, whose directory gives
// `unpackedSize` as the entry's size.
std::vector<uint8_t> OneEntryPack(const std::string& name, const std::string& text, int32_t unpackedSize) {
    uLongf storedSize = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> stored(storedSize);
    if (compress(stored.data(), &storedSize, reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK)
        std::abort();
    stored.resize(storedSize);
    std::vector<uint8_t> pack(PackLayout::kHeaderSize, 0);
    auto put = [&pack](size_t at, size_t value) {
        for (size_t i = 0; i < 4; ++i) pack[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    const size_t record = pack.size();
    put(PackLayout::kFirstRecord, record);
    put(PackLayout::kRecordCount, 1);
    pack.resize(record + PackLayout::kRecordSize, 0);
    put(record + PackLayout::kNameOffset, pack.size());
    put(record + PackLayout::kUnpackedSize, static_cast<size_t>(unpackedSize));
    put(record + PackLayout::kStoredSize, stored.size());
    pack.insert(pack.end(), name.begin(), name.end());
    pack.push_back(0);
    pack.insert(pack.end(), stored.begin(), stored.end());
    pack.resize(std::max(pack.size(), record + PackLayout::kRecordSize + PackLayout::kNameReadSize), 0);
    return pack;
}

// A load with a largest size passes over every file larger than that without reading it, and says
// how large the first one was; a file of exactly that size is read. A pack entry's size is the
// one its pack's directory gives, taken before anything is inflated.
TEST(IniFile, LoadPassesOverFilesLargerThanItsBound) {
    const size_t kBound = 64;
    struct Case {
        const char* what;
        std::string loose;   // empty: no loose file
        std::string packed;  // empty: no pack
        int32_t packedSize;  // the entry's size in the pack's directory
        const char* value;   // of k once read; null: nothing read
        uint64_t refusedSize;
    };
    const std::string within = PaddedText("loose", kBound);
    const std::string beyond = PaddedText("loose", kBound + 1);
    const std::string packed = PaddedText("packed", 20);
    const Case cases[] = {
        {"a loose file of the largest size", within, "", 0, "loose", 0},
        {"a loose file one byte larger", beyond, "", 0, nullptr, kBound + 1},
        // Were the entry inflated, it would be found damaged: its data is not that long.
        {"a packed file one byte larger", "", packed, static_cast<int32_t>(kBound + 1), nullptr, kBound + 1},
        {"a packed file of the largest size", "", PaddedText("packed", kBound), kBound, "packed", 0},
        {"a larger loose file before a packed one", beyond, packed, 20, "packed", kBound + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FileLayerScope scope;
        LogCapture log;
        if (!c.loose.empty()) testing_support::WriteFile(scope.dir() / "Data" / "s.ini", c.loose);
        if (!c.packed.empty()) {
            testing_support::WriteFile(scope.dir() / "game.dat",
                                       OneEntryPack("Data\\s.ini", c.packed, c.packedSize));
            ASSERT_NE(Files::MountPack("game.dat", "", 1), 0);
        }
        IniFile ini;
        ini.LoadText("[s]\nk=old\n");
        uint64_t refusedSize = 12345;
        EXPECT_EQ(ini.Load("Data\\s.ini", kBound, &refusedSize), c.value != nullptr);
        EXPECT_EQ(refusedSize, c.refusedSize);
        std::string value;
        EXPECT_EQ(ini.GetString(value, "k", "s"), c.value != nullptr);
        if (c.value) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(LogCapture::Count("Damaged entry"), 0);
    }

    // Without a largest size, any whole file is read.
    testing_support::FileLayerScope scope;
    testing_support::WriteFile(scope.dir() / "Data" / "s.ini", beyond);
    IniFile ini;
    ASSERT_TRUE(ini.Load("Data\\s.ini"));
    std::string value;
    EXPECT_TRUE(ini.GetString(value, "k", "s"));
}

class IniRegistry : public ::testing::Test {
  protected:
    testing_support::TempDir m_config;
    testing_support::ScopedEnv m_env{"XDG_CONFIG_HOME", m_config.str()};
};

TEST_F(IniRegistry, ValuesRoundTripAndPersist) {
    {
        IniFile ini;
        ASSERT_TRUE(ini.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
        EXPECT_TRUE(ini.WriteRegistryDword(0, "fullscreen"));
        EXPECT_TRUE(ini.WriteRegistryDword(0xA1B2C3D4u, "SoundVolume"));
        EXPECT_TRUE(ini.WriteRegistryString("Ada", "Player"));
        uint8_t scores[752];
        for (size_t i = 0; i < sizeof scores; ++i) scores[i] = static_cast<uint8_t>(i * 7);
        EXPECT_TRUE(ini.WriteRegistryBinary(scores, sizeof scores, "data"));
    }
    IniFile again;
    ASSERT_TRUE(again.OpenRegistryKey(RegistryRoot::CurrentUser, "Software\\Talvorin\\Morvessa\\Options"));
    uint32_t dword = 77;
    EXPECT_TRUE(again.ReadRegistryDword(dword, "fullscreen"));
    EXPECT_EQ(dword, 0u);
    EXPECT_TRUE(again.ReadRegistryDword(dword, "SoundVolume"));
    EXPECT_EQ(dword, 0xA1B2C3D4u);
    dword = 100;
    EXPECT_FALSE(again.ReadRegistryDword(dword, "MusicVolume"));  // absent: the default stays
    EXPECT_EQ(dword, 100u);
    char player[64] = "x";
    EXPECT_TRUE(again.ReadRegistryString(player, sizeof player, "Player"));
    EXPECT_STREQ(player, "Ada");
    char small[3];
    EXPECT_TRUE(again.ReadRegistryString(small, sizeof small, "Player"));
    EXPECT_STREQ(small, "Ad");
    uint8_t scores[752] = {};
    EXPECT_TRUE(again.ReadRegistryBinary(scores, sizeof scores, "data"));
    EXPECT_EQ(scores[751], static_cast<uint8_t>(751 * 7));
    EXPECT_FALSE(again.ReadRegistryBinary(scores, 751, "data"));
    EXPECT_TRUE(std::filesystem::exists(m_config.path() / "Talvorin" / "Morvessa" / "Options"));
}

TEST_F(IniRegistry, StoredBytesDecideTheReads) {
    host::SettingsKey key;
    ASSERT_TRUE(key.Open(kOptionsKeyPath, nullptr));
    const uint8_t two[2] = {0x34, 0x12};
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    std::string noZero(1024, 'a');
    const std::string tooLong(1025, 'b');
    ASSERT_TRUE(key.Write("two", host::SettingsKey::Type::Binary, two, 2, nullptr));
    ASSERT_TRUE(key.Write("five", host::SettingsKey::Type::Dword, five, 5, nullptr));
    ASSERT_TRUE(key.Write("text1", host::SettingsKey::Type::String, "1", 2, nullptr));
    ASSERT_TRUE(key.Write("noZero", host::SettingsKey::Type::String, noZero.data(), noZero.size(), nullptr));
    ASSERT_TRUE(
        key.Write("tooLong", host::SettingsKey::Type::String, tooLong.data(), tooLong.size(), nullptr));
    IniFile ini;
    ASSERT_TRUE(ini.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
    uint32_t dword = 9;
    EXPECT_TRUE(ini.ReadRegistryDword(dword, "two"));
    EXPECT_EQ(dword, 0x1234u);
    dword = 9;
    EXPECT_FALSE(ini.ReadRegistryDword(dword, "five"));
    EXPECT_EQ(dword, 9u);
    EXPECT_TRUE(ini.ReadRegistryDword(dword, "text1"));  // the type plays no part: "1" and its zero
    EXPECT_EQ(dword, 0x31u);
    std::vector<char> big(2000, 'z');
    EXPECT_TRUE(ini.ReadRegistryString(big.data(), static_cast<int32_t>(big.size()), "noZero"));
    EXPECT_EQ(std::string(big.data()), noZero);
    char unchanged[8] = "keep";
    EXPECT_FALSE(ini.ReadRegistryString(unchanged, sizeof unchanged, "tooLong"));
    EXPECT_STREQ(unchanged, "keep");
    // A string is stored with its terminating zero.
    ASSERT_TRUE(ini.WriteRegistryString("Bob", "Player"));
    host::SettingsKey reread;
    ASSERT_TRUE(reread.Open(kOptionsKeyPath, nullptr));
    ASSERT_NE(reread.Find("Player"), nullptr);
    EXPECT_EQ(reread.Find("Player")->bytes.size(), 4u);
    EXPECT_EQ(reread.Find("Player")->type, host::SettingsKey::Type::String);
}

TEST_F(IniRegistry, WithoutAKeyReadsFindNothingAndWritesStoreNothing) {
    IniFile ini;
    uint32_t dword = 3;
    char text[8] = "keep";
    EXPECT_FALSE(ini.ReadRegistryDword(dword, "fullscreen"));
    EXPECT_FALSE(ini.ReadRegistryString(text, sizeof text, "Player"));
    EXPECT_FALSE(ini.WriteRegistryDword(1, "fullscreen"));
    EXPECT_EQ(dword, 3u);
    EXPECT_STREQ(text, "keep");
}

TEST_F(IniRegistry, FailedWriteIsLoggedAndStillReadFromMemory) {
    LogCapture log;
    IniFile ini;
    ASSERT_TRUE(ini.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
    // A folder where the store's temporary file would go makes every write fail, even as root.
    const auto folder = m_config.path() / "Talvorin" / "Morvessa";
    std::filesystem::remove_all(folder);
    testing_support::WriteFile(m_config.path() / "Talvorin" / "Morvessa", std::string("not a folder"));
    EXPECT_FALSE(ini.WriteRegistryDword(42, "MusicVolume"));
    EXPECT_EQ(LogCapture::Count("IniFile: failed to write 'MusicVolume'"), 1);
    uint32_t dword = 0;
    EXPECT_TRUE(ini.ReadRegistryDword(dword, "MusicVolume"));
    EXPECT_EQ(dword, 42u);
}

TEST(IniSettings, TextHalfIsNeverLoaded) {
    EXPECT_EQ(Settings.GetBool("bVerticalRetrace", "Renderer"), 0);
}

}  // namespace
