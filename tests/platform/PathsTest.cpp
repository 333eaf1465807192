// Path helpers, the directory walker and enumeration of files on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DirWalker.h"
#include "platform/FileLayerTestSupport.h"
#include "platform/Files.h"

namespace {

using testing_support::WriteFile;

struct SplitCase {
    const char* name;
    const char* path;
    const char* folder;
    const char* file;
    const char* base;
    const char* extension;
};

// gtest reports a case by its name.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitPathTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTable, SplitsAtTheLastBackslashAndDot) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(DirectoryOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.file);
    std::string folder = "?", base = "?", extension = "?";
    SplitPath(c.path, &folder, &base, &extension);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(extension, c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPathTable,
    ::testing::Values(SplitCase{"FolderAndFile", "a\\b\\c.txt", "a\\b\\", "c.txt", "c", "txt"},
                      SplitCase{"FileAlone", "c", "", "c", "c", ""},
                      SplitCase{"DotInTheFolderOnly", "a.b\\c", "a.b\\", "c", "c", ""},
                      SplitCase{"TheLastDotSplits", "a\\b.c.d", "a\\", "b.c.d", "b.c", "d"},
                      SplitCase{"ExtensionAlone", ".ogg", "", ".ogg", "", "ogg"},
                      SplitCase{"DotAtTheEnd", "x.", "", "x.", "x", ""},
                      SplitCase{"FolderAlone", "a\\", "a\\", "", "", ""},
                      SplitCase{"SlashIsNoSeparator", "a/b.c", "", "a/b.c", "a/b", "c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitPath, OutputsNotGivenAreNotWritten) {
    std::string extension;
    SplitPath("Data\\Levels\\Morvessa.eed", nullptr, nullptr, &extension);
    EXPECT_EQ(extension, "eed");
    std::string base;
    SplitPath("Data\\Levels\\Morvessa.eed", nullptr, &base, nullptr);
    EXPECT_EQ(base, "Morvessa");
}

TEST(IsSafeRelativeName, RefusesAbsoluteAndClimbingNames) {
    for (const char* good : {"Data\\a.txt", "a", "Data\\..x\\b", "...\\c", ".\\d"})
        EXPECT_TRUE(Files::IsSafeRelativeName(good)) << good;
    for (const char* bad :
         {"", "\\a", "/etc/passwd", "C:\\x", "c:y", "..", "..\\a", "a\\..", "a/../b", "a\\..\\b"})
        EXPECT_FALSE(Files::IsSafeRelativeName(bad)) << bad;
}

// Where a name from data may lead: the separators of either kind, colons, dots and empty parts.
TEST(IsSafeRelativeName, RefusesOnlyWhatLeavesTheFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"rock:2.tga", true},          // a colon past the drive position is part of the file name
        {"sub\\c:d.tga", true},        // and so is one in a later component
        {":x", true},                  // a leading colon names no drive
        {"C:", false},                 // a drive alone
        {"c:\\", false},               // a drive's root
        {"\\\\server\\share", false},  // a network path is absolute
        {"a\\\\b", true},              // an empty component stays where it is
        {"a\\", true},
        {"..\\", false},
        {"a/..\\b", false},  // separators of both kinds divide components
        {"a\\../b", false},
        {"a..\\b", true},  // a component of dots and more is an ordinary name
    };
    for (const Case& c : cases) EXPECT_EQ(Files::IsSafeRelativeName(c.name), c.safe) << c.name;
}

class Walk : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& d = m_scope.dir();
        WriteFile(d / "Data" / "Library" / "text" / "b.txt", std::string("b"));
        WriteFile(d / "Data" / "Library" / "text" / "A.txt", std::string("a"));
        WriteFile(d / "Data" / "Library" / "text" / "sub" / "c.txt", std::string("c"));
        WriteFile(d / "Data" / "Library" / "text" / "z.txt", std::string("z"));
        WriteFile(d / "Data" / "Library" / "text" / ".svn" / "d.txt", std::string("d"));
        WriteFile(d / "Data" / "Library" / "text" / "dir.v1" / "noext", std::string("e"));
        std::filesystem::create_directory_symlink(d / "Data", d / "Data" / "Library" / "text" / "loop");
    }
    testing_support::FileLayerScope m_scope;
};

TEST_F(Walk, NamesKeepTheFolderAsWrittenAndSubfoldersWhereMet) {
    DirWalker walker;
    ASSERT_TRUE(walker.Walk("Data\\library\\text", true));
    std::vector<std::string> names;
    for (const char* n = walker.First(); n; n = walker.Next()) names.emplace_back(n);
    // Sorted listings; a dot folder stands in the names like any other; the link is not followed.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Data\\library\\text\\.svn\\d.txt", "Data\\library\\text\\A.txt",
                                        "Data\\library\\text\\b.txt", "Data\\library\\text\\dir.v1\\noext",
                                        "Data\\library\\text\\sub\\c.txt", "Data\\library\\text\\z.txt"}));
    EXPECT_EQ(walker.Count(), 6);
    EXPECT_EQ(std::filesystem::current_path(), m_scope.dir().path());
}

TEST_F(Walk, WithoutRecursionAndRefusedFolders) {
    DirWalker walker;
    ASSERT_TRUE(walker.Walk("Data\\Library\\text", false));
    EXPECT_EQ(walker.Count(), 3);
    walker.Clear();
    EXPECT_FALSE(walker.Walk("..", true));
    EXPECT_FALSE(walker.Walk("Missing", true));
    EXPECT_EQ(walker.First(), nullptr);
    walker.Add(nullptr);
    walker.Add("x");
    EXPECT_STREQ(walker.First(), "x");
    EXPECT_EQ(walker.Next(), nullptr);
}

TEST_F(Walk, DotFolderAddsNothingToThePrefix) {
    testing_support::ScopedWorkingDirectory inner(m_scope.dir() / "Data" / "Library" / "text" / "sub");
    DirWalker walker;
    ASSERT_TRUE(walker.Walk(".", true));
    EXPECT_STREQ(walker.First(), "c.txt");
}

std::vector<std::string> s_offered;
void Offer(const char* name, int32_t user) {
    s_offered.push_back(std::string(name) + "#" + std::to_string(user));
}

TEST_F(Walk, EnumerateOffersExtensionsOccurringInTheList) {
    WriteFile(m_scope.dir() / "Data" / "Library" / "Music" / "a.mo3", std::string());
    for (const char* ext : {"it", "mo", "3", "o3", "mod", "xm", "IT", "s3m"})
        WriteFile(m_scope.dir() / "Data" / "Library" / "Music" / ("t." + std::string(ext)), std::string());
    s_offered.clear();
    EXPECT_EQ(Files::Enumerate("Data\\Library\\Music", "mo3 it", Offer, 7), 0);
    EXPECT_EQ(s_offered,
              (std::vector<std::string>{"Data\\Library\\Music\\a.mo3#7", "Data\\Library\\Music\\t.3#7",
                                        "Data\\Library\\Music\\t.it#7", "Data\\Library\\Music\\t.mo#7",
                                        "Data\\Library\\Music\\t.o3#7"}));
    s_offered.clear();
    Files::Enumerate("Data\\Library\\text", "txt", Offer, 0);
    EXPECT_EQ(s_offered.size(), 5u);  // "noext" and its dotted folder give no extension
    s_offered.clear();
    Files::Enumerate("Nowhere", "txt", Offer, 0);
    Files::Enumerate("Data\\Library\\text", "txt", nullptr, 0);
    EXPECT_TRUE(s_offered.empty());
}

}  // namespace
