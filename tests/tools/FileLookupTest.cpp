// The file layer's lookup order and enumeration over packs written by the pack writer, and the
// round trip of a whole folder through a pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/FileLayerTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/TextTable.h"
#include "tools/packer/PackWriter.h"

namespace {

using packer::PackInput;
using testing_support::Bytes;
using testing_support::WriteFile;

void WritePack(const std::filesystem::path& path, const std::vector<PackInput>& files) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(packer::BuildPack(files, &bytes, &error)) << error;
    WriteFile(path, bytes);
}

PackInput Entry(const std::string& name, const std::string& text) {
    return PackInput{name, std::vector<uint8_t>(text.begin(), text.end())};
}

// What Files::Load gives for a name: its bytes, or "<missing>".
std::string LoadText(const std::string& name) {
    uint8_t* data = Files::Load(name);
    if (!data) return "<missing>";
    const int32_t size = Files::GetLastSize();
    std::string text = Bytes(data, size);
    EXPECT_EQ(data[size], 0);
    EXPECT_EQ(data[size + 1], 0);
    Files::Release(data);
    return text;
}

class Lookup : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& d = m_scope.dir();
        WritePack(d / "lang.dat", {Entry("Data\\both.txt", "lang"), Entry("Data\\Lang.txt", "lang only"),
                                   Entry("Data\\twice.txt", "first"), Entry("data\\TWICE.txt", "second"),
                                   Entry("Data\\empty.bin", ""), Entry("Data\\loose.txt", "packed")});
        WritePack(d / "game.dat", {Entry("Data\\both.txt", "game"), Entry("Data\\game.txt", "game only")});
        WriteFile(d / "Data" / "loose.txt", std::string("loose"));
        WriteFile(d / "Data" / "empty.txt", std::string());
        Files::MountPack("lang.dat", "", 3);
        Files::MountPack("game.dat", "", 3);
    }
    testing_support::FileLayerScope m_scope;
};

TEST_F(Lookup, LooseFileFirstThenPacksInMountOrder) {
    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case c : {Case{"Data\\loose.txt", "loose"},  // loose over pack
                         Case{"Data\\both.txt", "lang"},    // lang.dat over game.dat
                         Case{"Data\\game.txt", "game only"},
                         Case{"DATA\\LANG.TXT", "lang only"},  // entries compare without case
                         Case{"Data\\twice.txt", "first"},     // the first match of a pack wins
                         Case{"Data\\empty.bin", ""},          // an empty entry is found
                         Case{"Data\\empty.txt", ""},          // so is an empty loose file
                         Case{"Data\\none.txt", "<missing>"}})
        EXPECT_EQ(LoadText(c.name), c.expected) << c.name;
}

TEST_F(Lookup, LastSizeIsTheUnpackedSize) {
    uint8_t* data = Files::Load("Data\\Lang.txt");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Files::GetLastSize(), 9);
    Files::Release(data);
    FileData file("Data\\game.txt");
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.size, 9);
}

TEST_F(Lookup, LoadRestoresTheSavedWorkingDirectory) {
    std::filesystem::current_path(m_scope.dir() / "Data");
    EXPECT_EQ(LoadText("Data\\loose.txt"), "loose");
    EXPECT_EQ(std::filesystem::current_path(), m_scope.dir().path());
}

TEST_F(Lookup, FileDataReleasesWhatItHeld) {
    FileData file;
    EXPECT_FALSE(file.IsLoaded());
    ASSERT_TRUE(file.Load("Data\\loose.txt"));
    ASSERT_TRUE(file.Load("Data\\both.txt"));  // the sanitizer build catches a leak of the first
    EXPECT_EQ(Bytes(file.data, file.size), "lang");
    EXPECT_FALSE(file.Load("Data\\none.txt"));
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.size, 0);
    file.Free();
    file.Free();
}

TEST_F(Lookup, PrefixedMountsAndADirectoryMount) {
    FileSystem fs;
    WritePack(m_scope.dir() / "sub.dat", {Entry("Library\\x.txt", "prefixed")});
    WriteFile(m_scope.dir() / "base" / "Library" / "y.txt", std::string("from dir"));
    EXPECT_EQ(fs.Mount("sub.dat", "Library\\", 1), 1);
    EXPECT_EQ(fs.Mount("base.dat", "base\\", 3), 2);  // missing: a directory mount with its prefix
    for (const auto& [name, expected] :
         {std::pair{"x.txt", "prefixed"}, std::pair{"Library\\y.txt", "from dir"}}) {
        uint8_t* data = fs.Find(name);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(Bytes(data, fs.LastSize()), expected);
        Files::Release(data);
    }
}

std::vector<std::string> s_offered;
void Offer(const char* name, int32_t) {
    s_offered.emplace_back(name);
}

TEST(Enumerate, PackEntriesFromAnyFolderFirstThenTheDisk) {
    testing_support::FileLayerScope scope;
    WritePack(scope.dir() / "lang.dat", {Entry("Data\\Library\\text\\t.txt", "x"), Entry("Other\\s.ogg", "x"),
                                         Entry("Data\\Library\\Sound\\a.ogg", "x")});
    WritePack(scope.dir() / "game.dat",
              {Entry("Data\\Library\\Music\\m.it", "x"), Entry("Data\\Library\\Sound\\b.ogg", "x")});
    WriteFile(scope.dir() / "Data" / "Library" / "Sound" / "a.ogg", std::string("loose"));
    WriteFile(scope.dir() / "Data" / "Library" / "Sound" / "c.ogg", std::string("loose"));
    Files::MountPack("lang.dat", "", 3);
    Files::MountPack("game.dat", "", 3);
    s_offered.clear();
    Files::Enumerate("Data\\Library\\Sound", "ogg", Offer, 0);
    EXPECT_EQ(s_offered, (std::vector<std::string>{
                             "Other\\s.ogg", "Data\\Library\\Sound\\a.ogg", "Data\\Library\\Sound\\b.ogg",
                             "Data\\Library\\Sound\\a.ogg", "Data\\Library\\Sound\\c.ogg"}));
    s_offered.clear();
    Files::Enumerate("Data\\Library\\Music", "mo3 it", Offer, 0);
    EXPECT_EQ(s_offered, std::vector<std::string>{"Data\\Library\\Music\\m.it"});
}

TEST(Enumerate, TextFromAPackWinsOverAnotherLooseFileAndLooseWinsForTheSamePath) {
    testing_support::FileLayerScope scope;
    TextTable::Clear();
    const std::string bom = "\xFF\xFE";
    auto utf16 = [&](const std::string& ascii) {
        std::string out = bom;
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    WritePack(scope.dir() / "lang.dat", {Entry("Data\\Library\\text\\a.txt", utf16("Key=pack a\r\n")),
                                         Entry("Data\\Library\\text\\same.txt", utf16("Same=pack\r\n"))});
    WriteFile(scope.dir() / "Data" / "Library" / "text" / "b.txt", utf16("Key=loose b\r\n"));
    WriteFile(scope.dir() / "Data" / "Library" / "text" / "same.txt", utf16("Same=loose\r\n"));
    Files::MountPack("lang.dat", "", 3);
    TextTable::LoadAll();
    EXPECT_EQ(std::u16string(TextTable::Lookup(u"Key")), u"pack a");
    EXPECT_EQ(std::u16string(TextTable::Lookup(u"Same")), u"loose");
    TextTable::Clear();
}

TEST(PackWriter, RefusesNamesTheReaderWouldRefuse) {
    std::vector<uint8_t> bytes;
    std::string error;
    for (const char* name : {"", "..\\x", "\\abs", "C:\\x"})
        EXPECT_FALSE(packer::BuildPack({Entry(name, "x")}, &bytes, &error)) << name;
    EXPECT_FALSE(packer::BuildPack({Entry(std::string(256, 'n'), "x")}, &bytes, &error));
    EXPECT_TRUE(packer::BuildPack({Entry(std::string(255, 'n'), "x")}, &bytes, &error));
}

TEST(PackWriter, ShortestEntryStillOpens) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(packer::BuildPack({Entry("a", "")}, &bytes, nullptr));
    Pack pack;
    ASSERT_TRUE(pack.OpenBytes("mem", bytes));
    int32_t size = -1;
    uint8_t* data = pack.Find("A", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0);
    Files::Release(data);
}

TEST(PackWriter, EveryFileOfAFolderComesBackWithTheFolderAbsent) {
    testing_support::FileLayerScope scope;
    const auto source = scope.dir() / "Data";
    std::map<std::string, std::string> files;
    std::string big;
    for (int i = 0; i < 200000; ++i) big.push_back(static_cast<char>((i * 2654435761u) >> 24));
    files["Library\\Font\\Tahoma.ttf"] = big;
    files["Library\\text\\en.txt"] = std::string("\xFF\xFEk\0=\0v\0", 8);
    files["Library\\Sound\\empty.ogg"] = "";
    files["Levels\\Morvessa.eed"] = std::string(1000, '\0');
    files["talvorin-web.url"] = "https://example.org/\n";
    for (const auto& [name, bytes] : files) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        WriteFile(source / path, bytes);
    }
    std::string error;
    ASSERT_TRUE(packer::PackFolder(source.string(), (scope.dir() / "game.dat").string(), &error)) << error;
    std::filesystem::remove_all(source);
    host::ForgetCachedListings();
    Files::MountPack("game.dat", "", 3);
    Pack pack;
    ASSERT_TRUE(pack.Open("game.dat"));
    std::vector<std::string> names;
    pack.ListNames(&names);
    EXPECT_EQ(names, (std::vector<std::string>{"Levels\\Morvessa.eed", "Library\\Font\\Tahoma.ttf",
                                               "Library\\Sound\\empty.ogg", "Library\\text\\en.txt",
                                               "talvorin-web.url"}));
    for (const auto& [name, bytes] : files) EXPECT_EQ(LoadText(name), bytes) << name;
}

}  // namespace
