#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LibraryEntries.h"
#include "LibraryFixture.h"
#include "engine/library/Library.h"
#include "engine/scene/WriteBack.h"
#include "host/Debug.h"

using library_fixture::ExpectSameEntries;
using library_fixture::FolderNames;
using library_fixture::LibraryTree;
using testing_support::ReadFile;

namespace {

// Sets the write-back switch for a scope.
class ScopedWriteBack {
  public:
    explicit ScopedWriteBack(bool on) : m_old(Animations::WriteBackData) { Animations::WriteBackData = on; }
    ~ScopedWriteBack() { Animations::WriteBackData = m_old; }

  private:
    bool m_old;
};

// Holds this thread to the permissions of files and folders for a scope, also when it runs as
// root: the capability that lets root write anywhere leaves the effective set and comes back at
// the end. Without that capability in the first place nothing changes.
class ScopedPermissionChecks {
  public:
    ScopedPermissionChecks() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedPermissionChecks() {
        if (m_changed) syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
    ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

  private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_changed = false;
};

// Not in the canonical form: LF line ends, lists without quotes, a data entry without an
// extension and runs of commas, two objects of one name, an object whose data entry is missing.
const char* kElementIni =
    "[data]\n"
    "data1 = rock.tga,32,24\n"
    "data2 = plain,,8,,9\n"
    "[groups]\n"
    "name1 = stones\n"
    "variables1 = nSort,nLife\n"
    "values1 = 40,3\n"
    "name2 = plants\n"
    "variables2 = \"bVisible\"\n"
    "values2 = \"false\"\n"
    "[objects]\n"
    "name1 = rock\n"
    "group1 = stones\n"
    "data1 = rock\n"
    "variables1 = \"nSort\",\"nOpaque\",\n"
    "values1 = \"40\",\"60\",\n"
    "name2 = rock\n"
    "group2 = stones\n"
    "data2 = rock\n"
    "variables2 = \"nOpaque\",\n"
    "values2 = \"61\",\n"
    "name3 = weed\n"
    "group3 = plants\n"
    "data3 = nothing\n";

const char* kVariables = "\"bVisible\",\"nSort\",\"nOpaque\",\"bBreakable\",\"nLife\",\"bFlipX\",\"bFlipY\",";

class LibrarySave : public LibraryTree {
  protected:
    void SetUp() override {
        LibraryTree::SetUp();
        Put("Element", "library.ini", kElementIni);
    }

    // The Element library as the engine sets it up, read from the test's folder.
    void Read(Library& library) {
        library.Init(m_dir.str() + "/", "Element");
        library.AddBoolVariable("bVisible", true);
        library.AddIntVariable("nSort", 50);
        library.AddIntVariable("nOpaque", 100);
        library.AddBoolVariable("bBreakable", false);
        library.AddIntVariable("nLife", 0);
        library.AddBoolVariable("bFlipX", false);
        library.AddBoolVariable("bFlipY", false);
        ASSERT_TRUE(library.LoadElement());
    }

    std::filesystem::path Folder() const { return m_dir / "Data/Library/Element"; }
    std::string Saved() const { return ReadFile(Folder() / "library.ini"); }
};

TEST_F(LibrarySave, WritesTheCanonicalForm) {
    Library library;
    Read(library);
    // Empty values are written as <null>; an object lists only what differs from its group.
    std::string empty;
    library.GroupVariable("plants", "nLife", &empty, true);
    library.ObjectVariable("weed", "bFlipY", &empty, true);
    ASSERT_TRUE(library.Changed());
    ASSERT_TRUE(library.Save());
    EXPECT_FALSE(library.Changed());

    const std::string v = kVariables;
    const std::string expected =
        "[data]\r\nsize = 2\r\ndata1 = rock.tga,32,24\r\ndata2 = plain.,8,9\r\n"
        "\r\n[groups]\r\nsize = 2\r\n"
        "name1 = stones\r\n" +
        ("variables1 = " + v + "\r\n") +
        "values1 = \"true\",\"40\",\"100\",\"false\",\"3\",\"false\",\"false\",\r\n\r\n"
        "name2 = plants\r\n" +
        ("variables2 = " + v + "\r\n") +
        "values2 = \"false\",\"50\",\"100\",\"false\",\"<null>\",\"false\",\"false\",\r\n\r\n"
        "\r\n[objects]\r\nsize = 3\r\n"
        "name1 = rock\r\ngroup1 = stones\r\ndata1 = rock\r\n"
        "variables1 = \"nOpaque\",\r\nvalues1 = \"61\",\r\n\r\n"
        "name2 = rock_01\r\ngroup2 = stones\r\ndata2 = rock\r\nvariables2 = \r\nvalues2 = \r\n\r\n"
        "name3 = weed\r\ngroup3 = plants\r\ndata3 = \r\n"
        "variables3 = \"nLife\",\"bFlipY\",\r\nvalues3 = \"0\",\"<null>\",\r\n\r\n";
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"library.ini"});
}

TEST_F(LibrarySave, ASavedLibraryReadsBackTheSameAndSavesToTheSameBytes) {
    Library first;
    Read(first);
    ASSERT_TRUE(first.Save());
    const std::string saved = Saved();

    Library second;
    Read(second);
    ExpectSameEntries(first, second);

    ASSERT_TRUE(second.Save());
    EXPECT_EQ(Saved(), saved);
}

TEST_F(LibrarySave, ClearSavesOnlyAChangedLibraryWhileWriteBackIsOn) {
    struct Case {
        const char* what;
        bool writeBack;
        bool savedBefore;  // saved once already, so unchanged since
        bool rewritten;
    };
    const Case cases[] = {
        {"write-back off", false, false, false},
        {"unchanged since its last save", true, true, false},
        {"changed, write-back on", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Element", "library.ini", kElementIni);
        Library library;
        Read(library);
        if (c.savedBefore) {
            ASSERT_TRUE(library.Save());
            Put("Element", "library.ini", kElementIni);
        }
        ScopedWriteBack writeBack(c.writeBack);
        library.Clear();
        EXPECT_EQ(Saved() != kElementIni, c.rewritten);
        EXPECT_TRUE(library.Objects().empty());
        EXPECT_EQ(library.Declarations().size(), 7u);
    }

    // Setting a library up again never saves it.
    Put("Element", "library.ini", kElementIni);
    ScopedWriteBack writeBack(true);
    Library library;
    Read(library);
    Read(library);
    EXPECT_EQ(Saved(), kElementIni);
}

TEST_F(LibrarySave, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    Library library;
    Read(library);
    chmod(Folder().c_str(), 0555);
    {
        ScopedPermissionChecks checks;
        if (faccessat(AT_FDCWD, Folder().c_str(), W_OK, AT_EACCESS) == 0) {
            chmod(Folder().c_str(), 0755);
            GTEST_SKIP() << "this process writes into read-only folders";
        }
        EXPECT_FALSE(library.Save());
    }
    chmod(Folder().c_str(), 0755);
    EXPECT_EQ(Logged("Failed to save library 'Element'\n"), 1);
    EXPECT_EQ(Saved(), kElementIni);
    EXPECT_EQ(FolderNames(Folder()), std::vector<std::string>{"library.ini"});
    EXPECT_TRUE(library.Changed());

    // A library whose folder does not exist says the same.
    Library elsewhere;
    elsewhere.Init(m_dir.str() + "/missing/", "Element");
    EXPECT_FALSE(elsewhere.Save());
    EXPECT_EQ(Logged("Failed to save library 'Element'\n"), 2);
}

// One small library of each kind. Reading it adds a group and an object, which changes it.
const char* kSmallIni = "[groups]\nname1 = g\n[objects]\nname1 = o\ngroup1 = g\n";
const char* const kFiveLibraries[] = {"Element", "Background", "Light", "AniGifs", "Item"};

// Every file and folder below `folder`, by its path relative to it, sorted.
std::vector<std::string> TreeNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder));
    std::sort(names.begin(), names.end());
    return names;
}

// The end of a run with write-back on, in a child process: the five libraries are read and shut
// down as the engine does it, `afterShutdown` runs, and the process exits, which destroys every
// static object as a program's exit does.
class LibraryExit : public LibraryTree {
  protected:
    void SetUp() override {
        LibraryTree::SetUp();
        for (const char* name : kFiveLibraries) Put(name, "library.ini", kSmallIni);
    }

    [[noreturn]] static void ReadShutDownAndExit(const std::string& baseDirectory, void (*afterShutdown)()) {
        // The log's lines are echoed on the standard error stream, where the test reads them.
        setenv(host::kLogEchoVariable, "1", 1);
        Animations::WriteBackData = true;
        if (!Libraries::Init(baseDirectory)) std::exit(3);
        Libraries::Shutdown();
        afterShutdown();
        std::exit(0);
    }
};

TEST_F(LibraryExit, ASaveThatFailsIsTriedOnceAtShutdownAndNeverAtExit) {
    const std::vector<std::string> before = TreeNames(m_dir.path());
    // The libraries' full directories lie in a folder that does not exist, so every save fails.
    // The log's lines reach the standard error stream: each library's, once, in shutdown order,
    // and nothing else.
    EXPECT_EXIT(ReadShutDownAndExit(m_dir.str() + "/missing/", [] {}), ::testing::ExitedWithCode(0),
                "^Failed to save library 'Element'\n"
                "Failed to save library 'Background'\n"
                "Failed to save library 'Light'\n"
                "Failed to save library 'AniGifs'\n"
                "Failed to save library 'Item'\n$");
    EXPECT_EQ(TreeNames(m_dir.path()), before);
}

TEST_F(LibraryExit, EveryChangedLibraryIsSavedAtShutdownAndNothingAfter) {
    // What the shutdown wrote is moved aside before the exit: a save after it would write
    // library.ini anew.
    auto moveAside = [] {
        for (const char* name : kFiveLibraries) {
            const std::string file = std::string("Data/Library/") + name + "/library.ini";
            if (std::rename(file.c_str(), (file + ".at-shutdown").c_str()) != 0) std::exit(4);
        }
    };
    EXPECT_EXIT(ReadShutDownAndExit(m_dir.str() + "/", moveAside), ::testing::ExitedWithCode(0), "^$");
    for (const char* name : kFiveLibraries) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = m_dir / (std::string("Data/Library/") + name);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"library.ini.at-shutdown"});
        EXPECT_NE(ReadFile(folder / "library.ini.at-shutdown").find("\r\nname1 = o\r\ngroup1 = g\r\n"),
                  std::string::npos);
    }
}

}  // namespace
