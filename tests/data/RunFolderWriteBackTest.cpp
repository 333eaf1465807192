// The write-back paths on the built run folder: the five libraries and every sprite animation,
// read through the file layer as the game reads them, are written into a folder of the test's
// own and read from there again; each [item] file is written back; the resources' files are
// imported into a library folder and deleted again. Nothing is written into the run folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "data/RunFolder.h"
#include "engine/AnimationDescription.h"
#include "engine/LibraryEntries.h"
#include "engine/anim/Animation.h"
#include "engine/library/AniGifResource.h"
#include "engine/library/BackgroundResource.h"
#include "engine/library/ElementResource.h"
#include "engine/library/ItemResource.h"
#include "engine/library/Library.h"
#include "engine/library/LightResource.h"
#include "engine/library/ZktItem.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "host/Files.h"
#include "platform/Files.h"

namespace {

using library_fixture::ExpectSameEntries;
using library_fixture::FolderNames;
using testing_support::ReadFile;
using testing_support::TempDir;

struct LibraryKind {
    const char* name;
    bool (Library::*load)();
    std::function<std::unique_ptr<Resource>()> make;
};

const LibraryKind kKinds[] = {
    {"Element", &Library::LoadElement, [] { return std::make_unique<ElementResource>(); }},
    {"Background", &Library::LoadBackground, [] { return std::make_unique<BackgroundResource>(); }},
    {"Light", &Library::LoadLight, [] { return std::make_unique<LightResource>(); }},
    {"Item", &Library::LoadItem, [] { return std::make_unique<ItemResource>(); }},
    {"AniGifs", &Library::LoadAniGif, [] { return std::make_unique<AniGifResource>(); }},
};

// A library set up as the engine sets it up (the declarations of the one read from the run
// folder), with its full directory under `base`, read through the file layer.
void ReadLike(const Library& model, const LibraryKind& kind, const std::string& base, Library* library) {
    library->Init(base, kind.name);
    for (const VariableDecl& decl : model.Declarations()) library->AddVariableDecl(decl);
    ASSERT_TRUE((library->*kind.load)());
}

// For a scope, the file layer sees only the folder `dir` (no packs); afterwards the run folder
// and its packs are back as run_folder::Open left them.
class ScopedFileLayerAt {
  public:
    explicit ScopedFileLayerAt(const std::filesystem::path& dir) {
        Files::ResetForTest();
        std::filesystem::current_path(dir);
        host::ForgetCachedListings();
    }
    ~ScopedFileLayerAt() {
        std::filesystem::current_path(run_folder::Path());
        host::ForgetCachedListings();
        Files::MountPack("lang.dat", "", 1);
        Files::MountPack("game.dat", "", 1);
    }
    ScopedFileLayerAt(const ScopedFileLayerAt&) = delete;
    ScopedFileLayerAt& operator=(const ScopedFileLayerAt&) = delete;
};

class RunFolderWriteBackTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_folder::Open()) << run_folder::Path();
        ASSERT_TRUE(run_folder::LibrariesRead());
    }

    std::string Base() const { return m_dir.str() + "/"; }
    std::filesystem::path Folder(const std::string& library) const {
        return m_dir / "Data/Library" / library;
    }

    TempDir m_dir;
};

TEST_F(RunFolderWriteBackTest, LibrariesSaveByteForByteAndReadBackTheSame) {
    ASSERT_EQ(std::size(kKinds), std::size(DataNames::kLibraryNames));
    for (const LibraryKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const Library& game = *Libraries::FindLibrary(kind.name);
        std::string original;
        ASSERT_TRUE(run_folder::LoadFile(game.Directory() + "library.ini", &original));

        std::filesystem::create_directories(Folder(kind.name));
        Library saved;
        ReadLike(game, kind, Base(), &saved);
        ASSERT_TRUE(saved.Save());
        // The data kit writes the canonical form, so an unchanged library saves the same bytes.
        EXPECT_EQ(ReadFile(Folder(kind.name) / "library.ini"), original);

        ScopedFileLayerAt onlyTheSavedFiles(m_dir.path());
        Library reread;
        ReadLike(game, kind, Base(), &reread);
        ExpectSameEntries(game, reread);
    }
}

TEST_F(RunFolderWriteBackTest, AnimationsSaveAndReadBackTheSame) {
    const std::string oldBase = Engine::BaseDirectory;
    Engine::BaseDirectory = host::GetWorkingDirectory();
    ASSERT_TRUE(Animations::LoadAll());
    ASSERT_FALSE(Animations::List.empty());
    const std::string loaded = animation_test::Described();
    std::vector<std::string> names;
    for (const auto& animation : Animations::List) names.push_back(animation->name);

    std::filesystem::create_directories(Folder("Animation"));
    Engine::BaseDirectory = Base();
    EXPECT_TRUE(Animations::SaveAll());
    Animations::Shutdown();
    Engine::BaseDirectory = oldBase;

    // Read in the order the game read them, from the written files alone.
    for (const std::string& name : names)
        ASSERT_TRUE(Animations::LoadFile((Folder("Animation") / (name + ".ani")).c_str(), 0)) << name;
    EXPECT_EQ(animation_test::Described(), loaded);
    Animations::Shutdown();
}

TEST_F(RunFolderWriteBackTest, ItemFilesAreWrittenBackAsTheyWereMade) {
    const Library& items = *Libraries::FindLibrary(DataNames::kItemLibrary);
    ASSERT_FALSE(items.Data().empty());
    std::filesystem::create_directories(Folder("Item"));
    for (const LibraryData& data : items.Data()) {
        const Resource& resource = *data.resource;
        SCOPED_TRACE(resource.Name());
        const std::string file = resource.Name() + "." + resource.Extension();
        std::string original;
        ASSERT_TRUE(run_folder::LoadFile(resource.Directory() + file, &original));
        ZKT_ITEM block;
        ASSERT_NE(
            Libraries::AccessObjectData(false, DataNames::kItemLibrary, resource.Name(), &block, nullptr),
            nullptr);

        ItemResource copy;
        copy.SetPath(Base() + "Data\\Library\\Item\\" + file);
        copy.SetData(&block, nullptr);
        EXPECT_EQ(ReadFile(Folder("Item") / file), original);
    }
}

TEST_F(RunFolderWriteBackTest, ImportingTheDataFilesThenDeletingThemLeavesTheFolderAsItWas) {
    // Backgrounds import JPEG files, AniGifs GIF files and Items [item] files; the other files of
    // the data set are not taken.
    const std::pair<const char*, const char*> taken[] = {
        {"Background", "jpg"}, {"AniGifs", "gif"}, {"Item", "item"}};
    std::size_t imported = 0, expected = 0;
    for (const auto& [library, extension] : taken)
        for (const LibraryData& data : Libraries::FindLibrary(library)->Data())
            if (data.resource->Extension() == extension) ++expected;
    for (const LibraryKind& kind : kKinds) {
        const Library& game = *Libraries::FindLibrary(kind.name);
        std::filesystem::create_directories(Folder(kind.name));
        testing_support::WriteFile(Folder(kind.name) / "library.ini", "[data]\r\n");
        for (const LibraryData& data : game.Data()) {
            const Resource& resource = *data.resource;
            const std::string file = resource.Name() + "." + resource.Extension();
            SCOPED_TRACE(file);
            std::string bytes;
            ASSERT_TRUE(run_folder::LoadFile(resource.Directory() + file, &bytes));
            testing_support::WriteFile(m_dir / "Sources" / file, bytes);

            std::unique_ptr<Resource> fresh = kind.make();
            fresh->SetPath(Base() + "Data\\Library\\" + kind.name + "\\" + file);
            if (!fresh->Import(Base() + "Sources\\" + file, fresh->Directory())) continue;
            ++imported;
            EXPECT_EQ(ReadFile(Folder(kind.name) / file), bytes);
            EXPECT_TRUE(fresh->DeleteFiles());
            EXPECT_EQ(FolderNames(Folder(kind.name)), std::vector<std::string>{"library.ini"});
        }
    }
    EXPECT_EQ(imported, expected);
    EXPECT_GT(expected, 0u);
}

}  // namespace
