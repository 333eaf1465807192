#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Files.h"

using testing_support::EndedProcess;
using testing_support::ScopedWorkingDirectory;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

class HostFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(m_dir / "data/library/TEXT/A.TXT", "alpha");
        WriteFile(m_dir / "data/plain.bin", std::string("\0\x01", 2));
        WriteFile(m_dir / "data/empty", "");
        host::ForgetCachedListings();
    }
    TempDir m_dir;
};

TEST_F(HostFiles, ResolvesProgramPathsWithoutRegardToCase) {
    ScopedWorkingDirectory cwd(m_dir.path());
    struct Case {
        const char* path;
        const char* expected;  // relative to the folder, or null when nothing resolves
    } cases[] = {
        {"Data\\Library\\text\\a.txt", "data/library/TEXT/A.TXT"},
        {"data/library/text/A.txt", "data/library/TEXT/A.TXT"},
        {"DATA\\PLAIN.BIN", "data/plain.bin"},
        {"data\\library\\TEXT\\A.TXT", "data/library/TEXT/A.TXT"},  // as written
        {"data\\library\\TEXT\\a.txt", "data/library/TEXT/A.TXT"},  // its folder as written
        {"data\\library\\TEXT\\b.txt", nullptr},
        {"data\\.\\library\\..\\\\plain.bin", "data/./library/../plain.bin"},
        {"DATA\\.\\Library\\..\\plain.bin", "data/./library/../plain.bin"},
        {"Data\\Library\\missing\\a.txt", nullptr},  // a missing component
        {"Data\\plain.bin\\a.txt", nullptr},         // a file where a folder is expected
        {"Data\\Library\\Text\\b.txt", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto resolved = host::ResolvePath(c.path);
        if (!c.expected) {
            EXPECT_FALSE(resolved.has_value()) << c.path;
        } else {
            ASSERT_TRUE(resolved.has_value()) << c.path;
            EXPECT_EQ(*resolved, c.expected) << c.path;
        }
    }
    auto absolute = host::ResolvePath(m_dir.str() + "\\DATA\\Library\\text\\a.TXT");
    ASSERT_TRUE(absolute.has_value());
    EXPECT_EQ(*absolute, (m_dir / "data/library/TEXT/A.TXT").string());
}

TEST_F(HostFiles, ReadsRegularFilesOnlyWithTwoZeroBytes) {
    ScopedWorkingDirectory cwd(m_dir.path());
    host::FileBytes bytes;
    ASSERT_TRUE(host::ReadWholeFile("Data\\Library\\Text\\A.txt", &bytes));
    EXPECT_EQ(bytes.size, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data.get())), "alpha");
    EXPECT_EQ(bytes.data[6], 0);

    ASSERT_TRUE(host::ReadWholeFile("data\\empty", &bytes));
    EXPECT_EQ(bytes.size, 0u);
    EXPECT_EQ(bytes.data[0], 0);
    EXPECT_EQ(bytes.data[1], 0);

    EXPECT_FALSE(host::ReadWholeFile("Data\\Library", &bytes));  // a directory where a file is expected
    EXPECT_FALSE(host::ReadWholeFile("Data\\nothing", &bytes));
    EXPECT_FALSE(host::ReadWholeFile("/dev/null", &bytes));
}

TEST_F(HostFiles, ListingsAreSortedAndSkipLinksToFolders) {
    for (const char* name : {"b.txt", "A.txt", "a.txt", "_x", "C"}) WriteFile(m_dir / "list" / name, "x");
    std::filesystem::create_directory(m_dir / "list/sub");
    std::filesystem::create_directory_symlink(m_dir / "list", m_dir / "list/loop");
    std::filesystem::create_symlink(m_dir / "list/b.txt", m_dir / "list/link.txt");

    std::vector<host::DirEntry> entries;
    ASSERT_TRUE(host::ListDirectory((m_dir / "list").string(), &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"_x", "A.txt", "a.txt", "b.txt", "C", "link.txt", "loop", "sub"}));
    auto kindOf = [&](const std::string& name) {
        for (const auto& e : entries)
            if (e.name == name) return e.kind;
        return host::EntryKind::Other;
    };
    EXPECT_EQ(kindOf("sub"), host::EntryKind::Directory);
    EXPECT_EQ(kindOf("loop"), host::EntryKind::Other);  // a link loop is never walked into
    EXPECT_EQ(kindOf("link.txt"), host::EntryKind::File);
}

TEST_F(HostFiles, CachedListingsNoticeNewFiles) {
    ScopedWorkingDirectory cwd(m_dir.path());
    EXPECT_FALSE(host::ResolvePath("Data\\NEW.TXT").has_value());
    WriteFile(m_dir / "data/new.txt", "n");
    EXPECT_TRUE(host::ResolvePath("Data\\NEW.TXT").has_value());
}

TEST_F(HostFiles, WorkingDirectoryAndPathsForCreation) {
    ScopedWorkingDirectory cwd(m_dir.path());
    ASSERT_TRUE(host::SetWorkingDirectory("DATA\\Library"));
    EXPECT_EQ(host::GetWorkingDirectory(), std::filesystem::canonical(m_dir / "data/library").string() + "/");
    auto create = host::ResolvePathForCreate("TEXT\\New.txt");
    ASSERT_TRUE(create.has_value());
    EXPECT_EQ(*create, "TEXT/New.txt");
    EXPECT_FALSE(host::ResolvePathForCreate("nowhere\\New.txt").has_value());
    EXPECT_FALSE(host::SetWorkingDirectory("nowhere"));
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(HostFiles, ReplacingAFileWritesItWholeUnderItsOwnName) {
    ScopedWorkingDirectory cwd(m_dir.path());
    const std::filesystem::path text = m_dir / "data/library/TEXT";
    std::filesystem::permissions(text / "A.TXT", std::filesystem::perms(0640));
    // A name of the temporary files' form that is not a file a write left (a folder here) is
    // passed over and kept.
    const std::string stale = "a.new.tmp" + std::to_string(getpid()) + "-0";
    WriteFile(text / stale / "inside", "stale");
    struct Case {
        const char* path;
        const char* bytes;
        bool ok;
        int error;
        const char* written;  // the file that holds the bytes afterwards, relative to the folder
    };
    const Case cases[] = {
        {"Data\\Library\\text\\a.txt", "replaced", true, 0, "data/library/TEXT/A.TXT"},
        {"DATA\\library\\Text\\a.new", "new", true, 0, "data/library/TEXT/a.new"},
        {"Data\\Library\\Text\\empty.txt", "", true, 0, "data/library/TEXT/empty.txt"},
        {"Data\\Missing\\a.txt", "x", false, ENOENT, nullptr},
        {"Data\\Library", "x", false, EISDIR, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_EQ(host::ReplaceFile(c.path, c.bytes, std::strlen(c.bytes), &error), c.ok);
        EXPECT_EQ(error, c.error);
        if (c.written) {
            EXPECT_EQ(testing_support::ReadFile(m_dir / c.written), c.bytes);
        }
    }
    EXPECT_EQ(Names(text), (std::vector<std::string>{"A.TXT", "a.new", stale, "empty.txt"}));
    EXPECT_EQ(std::filesystem::status(text / "A.TXT").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(testing_support::ReadFile(text / stale / "inside"), "stale");
}

// A save respects the file it replaces, as an editor's does: a file that may not be written is
// kept as it is, and a file reached through a link is written where the link leads, the link kept.
TEST_F(HostFiles, ReplacingRespectsReadOnlyFilesAndFollowsLinks) {
    namespace fs = std::filesystem;
    ScopedWorkingDirectory cwd(m_dir.path());
    const fs::path library = m_dir / "data/library";
    const fs::path dotfiles = m_dir / "dotfiles";
    WriteFile(dotfiles / "linked.ini", "old");
    WriteFile(dotfiles / "locked.ini", "old");
    WriteFile(library / "locked.ini", "old");
    fs::permissions(dotfiles / "linked.ini", fs::perms(0640));
    fs::permissions(dotfiles / "locked.ini", fs::perms(0444));
    fs::permissions(library / "locked.ini", fs::perms(0444));
    fs::create_symlink(dotfiles / "linked.ini", library / "linked.ini");
    fs::create_symlink("linked.ini", library / "chained.ini");  // a link to a link, relative
    fs::create_symlink(dotfiles / "locked.ini", library / "link-to-locked.ini");
    fs::create_symlink(dotfiles / "gone.ini", library / "dangling.ini");
    fs::create_symlink(dotfiles, library / "folder-link");
    struct Case {
        const char* path;
        bool ok;
        int error;
        fs::path written;  // the file that holds the new bytes afterwards
    };
    const Case cases[] = {
        {"Data\\Library\\locked.ini", false, EACCES, {}},
        {"Data\\Library\\link-to-locked.ini", false, EACCES, {}},
        {"Data\\Library\\Linked.ini", true, 0, dotfiles / "linked.ini"},
        {"Data\\Library\\chained.ini", true, 0, dotfiles / "linked.ini"},
        {"Data\\Library\\dangling.ini", false, ENOENT, {}},
        {"Data\\Library\\folder-link", false, EISDIR, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string bytes = std::string("new ") + c.path;
        int error = 0;
        EXPECT_EQ(host::ReplaceFile(c.path, bytes.data(), bytes.size(), &error), c.ok);
        EXPECT_EQ(error, c.error);
        if (!c.written.empty()) {
            EXPECT_EQ(testing_support::ReadFile(c.written), bytes);
        }
    }
    // Refused files keep their bytes and their modes; every link stays the link it was.
    for (const fs::path& file : {library / "locked.ini", dotfiles / "locked.ini"}) {
        EXPECT_EQ(testing_support::ReadFile(file), "old") << file;
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444)) << file;
    }
    EXPECT_EQ(fs::status(dotfiles / "linked.ini").permissions(), fs::perms(0640));
    for (const char* link :
         {"linked.ini", "chained.ini", "link-to-locked.ini", "dangling.ini", "folder-link"})
        EXPECT_TRUE(fs::is_symlink(library / link)) << link;
    EXPECT_EQ(fs::read_symlink(library / "chained.ini"), "linked.ini");
    EXPECT_FALSE(fs::exists(dotfiles / "gone.ini"));
    EXPECT_EQ(Names(dotfiles), (std::vector<std::string>{"linked.ini", "locked.ini"}));
    EXPECT_EQ(Names(library), (std::vector<std::string>{"TEXT", "chained.ini", "dangling.ini", "folder-link",
                                                        "link-to-locked.ini", "linked.ini", "locked.ini"}));
}

// An ordinary user's save never takes over a file that is not theirs to write, even in a folder
// where they may make files: it is refused, and the file keeps its bytes and its owner. The tests
// run as the superuser, who may write anything, so a child becomes the user "nobody".
TEST_F(HostFiles, AnOrdinaryUsersSaveKeepsOtherUsersFiles) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can become another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const fs::path shared = m_dir / "shared";
    fs::permissions(m_dir.path(), fs::perms(0755));
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(0777));  // anyone may make and rename files here
    WriteFile(shared / "readable.ini", "old");
    WriteFile(shared / "writable.ini", "old");
    fs::permissions(shared / "readable.ini", fs::perms(0644));
    fs::permissions(shared / "writable.ini", fs::perms(0666));
    struct Case {
        const char* name;
        bool ok;
        int error;
    };
    const Case cases[] = {
        {"readable.ini", false, EACCES},  // writing it would fail
        {"writable.ini", false, EPERM},   // written, it would change hands
        {"new.ini", true, 0},             // the user's own from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            int error = 0;
            bool ok =
                setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
            ok = ok && host::ReplaceFile((shared / c.name).string(), "new", 3, &error);
            const int result[2] = {ok ? 1 : 0, error};
            _exit(write(pipeEnds[1], result, sizeof result) == sizeof result ? 0 : 1);
        }
        close(pipeEnds[1]);
        int result[2] = {-1, -1};
        EXPECT_EQ(read(pipeEnds[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(result[0] == 1, c.ok);
        EXPECT_EQ(result[1], c.error);
        struct stat st {};
        ASSERT_EQ(stat((shared / c.name).c_str(), &st), 0);
        EXPECT_EQ(testing_support::ReadFile(shared / c.name), c.ok ? "new" : "old");
        EXPECT_EQ(st.st_uid, c.ok ? nobody->pw_uid : 0u);
    }
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"new.ini", "readable.ini", "writable.ini"}));
}

// The temporary file of a save that was killed before its rename stays behind. The first save
// into a folder removes those that are plainly such leftovers: regular files named as saves name
// them, of processes that no longer run (this one has no save under way). Nothing else goes.
TEST_F(HostFiles, TheFirstSaveIntoAFolderRemovesLeftoversOfKilledSaves) {
    namespace fs = std::filesystem;
    ScopedWorkingDirectory cwd(m_dir.path());
    const fs::path anim = m_dir / "data/library/animation";
    const fs::path other = m_dir / "data/library/element";
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string self = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"a.ani.tmp" + ended + "-0", true},
        {"library.ini.tmp" + ended + "-3", true},
        {"b.ani.tmp" + self + "-12", true},
        {"c.ani.tmp" + running + "-0", false},  // a save that may be under way
        {"notes.tmp12-x", false},
        {"d.ani.tmp" + ended, false},
        {"e.ani.tmp" + ended + "-", false},
        {"f.ani.tmp" + ended + "-01", false},
        {"g.ani.tmp0" + ended + "-1", false},
        {".tmp" + ended + "-1", false},
        {"h.ani.TMP" + ended + "-1", false},
        {"keep.ani", false},
    };
    for (const Case& c : cases) {
        WriteFile(anim / c.name, "x");
        WriteFile(other / c.name, "x");
    }
    const std::string linkName = "i.ani.tmp" + ended + "-0";
    fs::create_symlink(anim / "keep.ani", anim / linkName);  // a link is never followed or taken
    fs::create_directory(anim / ("j.ani.tmp" + ended + "-0"));

    ASSERT_TRUE(host::ReplaceFile("Data\\Library\\Animation\\new.ani", "n", 1));
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(anim / c.name), !c.removed) << c.name;
        EXPECT_TRUE(fs::exists(other / c.name)) << "a folder not written yet: " << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(anim / linkName));
    EXPECT_EQ(testing_support::ReadFile(anim / "keep.ani"), "x");
    EXPECT_TRUE(fs::is_directory(anim / ("j.ani.tmp" + ended + "-0")));
}

// A save through a link into a folder that is not the game's (a dotfile manager's, say) removes
// only the leftovers of the file it writes there; whatever else lies there is left alone.
TEST_F(HostFiles, ASaveThroughALinkRemovesOnlyItsOwnLeftoversWhereTheLinkLeads) {
    namespace fs = std::filesystem;
    ScopedWorkingDirectory cwd(m_dir.path());
    const fs::path elsewhere = m_dir / "dotfiles";
    const std::string ended = std::to_string(EndedProcess());
    WriteFile(elsewhere / "linked.ini", "old");
    WriteFile(elsewhere / ("linked.ini.tmp" + ended + "-0"), "x");
    WriteFile(elsewhere / ("notes.txt.tmp" + ended + "-0"), "somebody's");
    fs::create_directories(m_dir / "data/library/linked");
    fs::create_symlink(elsewhere / "linked.ini", m_dir / "data/library/linked/linked.ini");

    ASSERT_TRUE(host::ReplaceFile("Data\\Library\\Linked\\linked.ini", "new", 3));
    EXPECT_EQ(testing_support::ReadFile(elsewhere / "linked.ini"), "new");
    EXPECT_FALSE(fs::exists(elsewhere / ("linked.ini.tmp" + ended + "-0")));
    EXPECT_TRUE(fs::exists(elsewhere / ("notes.txt.tmp" + ended + "-0")));
}

TEST_F(HostFiles, CopyingAndDeletingFiles) {
    ScopedWorkingDirectory cwd(m_dir.path());
    int error = 0;
    ASSERT_TRUE(host::CopyFile("data\\PLAIN.bin", "Data\\Library\\copy.bin", &error));
    EXPECT_EQ(testing_support::ReadFile(m_dir / "data/library/copy.bin"), std::string("\0\x01", 2));
    EXPECT_FALSE(host::CopyFile("data\\gone.bin", "Data\\Library\\copy.bin", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(host::CopyFile("data\\library", "Data\\Library\\copy.bin", &error));
    EXPECT_EQ(testing_support::ReadFile(m_dir / "data/library/copy.bin"), std::string("\0\x01", 2));

    EXPECT_TRUE(host::RemoveFile("Data\\Library\\COPY.BIN", &error));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data/library/copy.bin"));
    EXPECT_FALSE(host::RemoveFile("Data\\Library\\copy.bin", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(host::RemoveFile("Data\\Library\\Text", &error));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "data/library/TEXT/A.TXT"));
}

// A file held open is read at any offset up to its end. Only a regular file is opened: a pipe is
// refused before it could be waited on, and a refusal closes the file held before.
TEST_F(HostFiles, ReadOnlyFilesAreReadAtAnyOffset) {
    using Opening = host::ReadOnlyFile::Opening;
    const std::filesystem::path text = m_dir / "data/library/TEXT/A.TXT";
    std::filesystem::create_symlink(text, m_dir / "link");
    host::ReadOnlyFile file;
    ASSERT_EQ(file.Open((m_dir / "link").string()), Opening::Opened);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 5u);
    struct Read {
        uint64_t offset;
        size_t size;
        const char* expected;
    };
    for (const Read r :
         {Read{1, 3, "lph"}, Read{3, 8, "ha"}, Read{5, 1, ""}, Read{9, 1, ""}, Read{0, 5, "alpha"}}) {
        char bytes[8] = {};
        const size_t got = file.ReadAt(r.offset, bytes, r.size);
        EXPECT_EQ(std::string(bytes, got), r.expected) << r.offset << " " << r.size;
    }

    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    struct Refusal {
        std::filesystem::path path;
        Opening expected;
    };
    for (const Refusal& r :
         {Refusal{m_dir / "data", Opening::Folder}, Refusal{m_dir / "pipe", Opening::NotRegularFile},
          Refusal{"/dev/null", Opening::NotRegularFile},
          Refusal{m_dir / "missing", Opening::NotRegularFile}}) {
        ASSERT_EQ(file.Open(text.string()), Opening::Opened);
        EXPECT_EQ(file.Open(r.path.string()), r.expected) << r.path;
        EXPECT_FALSE(file.IsOpen()) << r.path;
        char byte = 0;
        EXPECT_EQ(file.ReadAt(0, &byte, 1), 0u) << r.path;
    }

    if (geteuid() != 0) {  // the superuser reads any file
        std::filesystem::permissions(text, std::filesystem::perms::none);
        int error = 0;
        EXPECT_EQ(file.Open(text.string(), &error), Opening::CannotOpen);
        EXPECT_EQ(error, EACCES);
    }
}

// Paths on disk are the system's own names: a backslash is part of a name, and letters are
// never matched without regard to case.
TEST_F(HostFiles, PathsOnDiskAreTakenAsTheyAre) {
    const std::filesystem::path odd = m_dir / "back\\slash";
    ASSERT_TRUE(host::MakeFoldersOnDisk((odd / "one/two").string()));
    EXPECT_TRUE(std::filesystem::is_directory(odd / "one/two"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "back"));
    EXPECT_TRUE(host::IsFolderOnDisk(odd.string()));
    EXPECT_FALSE(host::IsFolderOnDisk((m_dir / "DATA").string()));
    EXPECT_FALSE(host::IsFolderOnDisk((m_dir / "data/plain.bin").string()));

    const std::filesystem::path old = std::filesystem::current_path();
    ASSERT_TRUE(host::ChangeToFolderOnDisk(odd.string()));
    EXPECT_EQ(host::GetWorkingDirectory(), std::filesystem::canonical(odd).string() + "/");
    std::filesystem::current_path(old);
    EXPECT_FALSE(host::ChangeToFolderOnDisk((m_dir / "DATA").string()));
}

TEST_F(HostFiles, FoldersOnDiskAreMadeForTheUserOnly) {
    const std::filesystem::path made = m_dir / "state/morvessa/";
    ASSERT_TRUE(host::MakeFoldersOnDisk(made.string()));
    for (const std::filesystem::path& folder : {m_dir / "state", m_dir / "state/morvessa"}) {
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_TRUE(host::MakeFoldersOnDisk(made.string())) << "a folder already there";
    EXPECT_FALSE(host::MakeFoldersOnDisk((m_dir / "data/plain.bin/below").string())) << "a file in the way";
    EXPECT_FALSE(host::MakeFoldersOnDisk(""));
}

// The working directory is named whole, however deep it lies.
TEST_F(HostFiles, WorkingDirectoryDeeperThanAPathBuffer) {
    const std::filesystem::path old = std::filesystem::current_path();
    ASSERT_EQ(chdir(m_dir.str().c_str()), 0);
    std::string expected = std::filesystem::canonical(m_dir.path()).string();
    for (int i = 0; i < 24; ++i) {
        const std::string name(200, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(chdir(name.c_str()), 0);
        expected += "/" + name;
    }
    ASSERT_GT(expected.size(), 4096u);
    EXPECT_EQ(host::GetWorkingDirectory(), expected + "/");
    // Folders this deep are removed by relative names only.
    for (int i = 23; i >= 0; --i) {
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(std::string(200, static_cast<char>('a' + i)).c_str()), 0);
    }
    std::filesystem::current_path(old);
}

}  // namespace
