// Opening and reading data packs, with hand-made damaged packs from tests/inputs/pack/.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileLayerTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/Pack.h"

namespace {

using testing_support::Bytes;
using testing_support::LogCapture;

std::string Input(const std::string& name) {
    return std::string(MORVESSA_TEST_INPUTS) + "/pack/" + name;
}

struct OpenCase {
    const char* file;
    bool opens;
    int entries;
};

// gtest reports a case by its file.
void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << c.file;
}

class PackOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PackOpen, ChecksTheDirectoryBeforeUsingIt) {
    LogCapture log;
    const OpenCase& c = GetParam();
    Pack pack;
    EXPECT_EQ(pack.Open(Input(c.file)), c.opens);
    EXPECT_EQ(static_cast<int>(pack.Entries().size()), c.entries);
    if (!c.opens) {
        EXPECT_FALSE(pack.Problem().empty());
    }
    // Whatever opened can be read through without faults.
    for (const auto& entry : pack.Entries()) Files::Release(pack.ReadEntry(entry));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PackOpen,
    ::testing::Values(
        OpenCase{"valid_two_entries.dat", true, 2}, OpenCase{"valid_empty.dat", true, 0},
        OpenCase{"negative_count.dat", true, 0}, OpenCase{"huge_count.dat", false, 0},
        OpenCase{"negative_unpacked_size.dat", false, 0}, OpenCase{"negative_stored_size.dat", false, 0},
        OpenCase{"stored_size_beyond_end.dat", false, 0}, OpenCase{"first_record_beyond_end.dat", false, 0},
        OpenCase{"negative_record_offset.dat", false, 0}, OpenCase{"negative_name_offset.dat", false, 0},
        OpenCase{"unterminated_name.dat", false, 0}, OpenCase{"name_near_end.dat", false, 0},
        OpenCase{"truncated_data.dat", false, 0}, OpenCase{"short_file.dat", false, 0},
        OpenCase{"record_cycle.dat", true, 10}, OpenCase{"bad_zlib.dat", true, 2},
        OpenCase{"unpacked_size_mismatch.dat", true, 2}, OpenCase{"traversal_names.dat", true, 5}),
    [](const auto& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(Pack, MissingFileIsNoProblem) {
    Pack pack;
    EXPECT_FALSE(pack.Open(Input("no_such_pack.dat")));
    EXPECT_TRUE(pack.Problem().empty());
}

TEST(Pack, FindsEntriesWithoutRegardToCaseWithTwoZeroBytes) {
    Pack pack;
    ASSERT_TRUE(pack.Open(Input("valid_two_entries.dat")));
    int32_t size = -1;
    uint8_t* data = pack.Find("DATA\\library\\TEXT\\A.TXT", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, size), "hello");
    EXPECT_EQ(data[size], 0);
    EXPECT_EQ(data[size + 1], 0);
    Files::Release(data);
    EXPECT_EQ(pack.Find("Data\\Library\\text\\b.txt", &size), nullptr);
}

TEST(Pack, DamagedEntryIsNotReturnedAndLoggedOnce) {
    LogCapture log;
    Pack pack;
    ASSERT_TRUE(pack.Open(Input("bad_zlib.dat")));
    int32_t size = 0;
    EXPECT_EQ(pack.Find("Data\\bad.txt", &size), nullptr);
    EXPECT_EQ(pack.Find("Data\\bad.txt", &size), nullptr);
    EXPECT_EQ(LogCapture::Count("Damaged entry 'Data\\bad.txt'"), 1);
    uint8_t* good = pack.Find("Data\\good.txt", &size);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(Bytes(good, size), "fine");
    Files::Release(good);
}

TEST(Pack, EntryMustInflateToExactlyItsUnpackedSize) {
    LogCapture log;
    Pack pack;
    ASSERT_TRUE(pack.Open(Input("unpacked_size_mismatch.dat")));
    EXPECT_EQ(pack.Find("Data\\short.txt", nullptr), nullptr);  // inflates to less
    EXPECT_EQ(pack.Find("Data\\long.txt", nullptr), nullptr);   // inflates to more
    EXPECT_EQ(LogCapture::Count("Damaged entry"), 2);
}

TEST(Pack, NamesThatLeaveTheirFolderAreNeverOfferedOrRead) {
    LogCapture log;
    Pack pack;
    ASSERT_TRUE(pack.Open(Input("traversal_names.dat")));
    std::vector<std::string> names;
    pack.ListNames(&names);
    EXPECT_EQ(names, std::vector<std::string>{"Data\\ok.txt"});
    for (const char* name : {"..\\..\\etc\\evil.txt", "\\abs.txt", "C:\\x.txt", "Data\\..\\up.txt"})
        EXPECT_EQ(pack.Find(name, nullptr), nullptr) << name;
    EXPECT_EQ(LogCapture::Count("Refused entry name"), 4);
}

TEST(FileSystemMount, DamagedPackBecomesADirectoryMountAndIsLoggedOnce) {
    testing_support::FileLayerScope scope;
    LogCapture log;
    std::filesystem::copy_file(Input("huge_count.dat"), scope.dir() / "game.dat");
    testing_support::WriteFile(scope.dir() / "Data" / "loose.txt", std::string("loose"));
    FileSystem fs;
    EXPECT_EQ(fs.Mount("game.dat", "", 1), 0);
    EXPECT_EQ(fs.MountCount(), 0);
    const int32_t id = fs.Mount("game.dat", "", 3);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(fs.MountCount(), 1);
    EXPECT_EQ(fs.Mounts()[0]->pack, nullptr);
    EXPECT_EQ(LogCapture::Count("FileSystem::Mount( game.dat ). Damaged pack"), 2);  // one per mount
    uint8_t* data = fs.Find("Data\\loose.txt");
    ASSERT_NE(data, nullptr);
    Files::Release(data);
}

// Whatever stands in a pack's place that is no pack is said in one line naming it; the mount
// goes on as the flags say.
TEST(FileSystemMount, WhatIsNoPackIsLoggedWithWhatIsWrong) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& path);
        const char* line;
        bool packMounted;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "FileSystem::Mount( game.dat ). Damaged pack: a folder, not a file\n", false},
        {"garbage whose count is negative",
         [](const std::filesystem::path& p) { std::filesystem::copy_file(Input("negative_count.dat"), p); },
         "FileSystem::Mount( game.dat ). The pack holds no entries\n", true},
        {"zeros",
         [](const std::filesystem::path& p) { testing_support::WriteFile(p, std::string(4096, '\0')); },
         "FileSystem::Mount( game.dat ). The pack holds no entries\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FileLayerScope scope;
        LogCapture log;
        c.make(scope.dir() / "game.dat");
        FileSystem fs;
        EXPECT_EQ(fs.Mount("game.dat", "", 3), 1);
        ASSERT_EQ(fs.MountCount(), 1);
        EXPECT_EQ(fs.Mounts()[0]->pack != nullptr, c.packMounted);
        EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{c.line});
    }
}

TEST(FileSystemMount, MissingPackIsNotLoggedAndNoPathMountsNothing) {
    testing_support::FileLayerScope scope;
    LogCapture log;
    FileSystem fs;
    EXPECT_EQ(fs.Mount("", "", 3), 0);
    EXPECT_EQ(fs.Mount("lang.dat", "", 1), 0);
    EXPECT_EQ(fs.Mount("lang.dat", "", 3), 1);
    EXPECT_EQ(fs.Mount("game.dat", "", 3), 2);
    EXPECT_TRUE(LogCapture::Lines().empty());
}

}  // namespace
