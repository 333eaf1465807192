// Checks the built run folder through the program's own readers: every name that the code asks
// the data set for (game/DataNames.h) is there and usable.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/RunFolder.h"
#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "engine/scene/EpisodeFile.h"
#include "game/DataNames.h"
#include "game/pages/HighScorePage.h"
#include "host/null/NullWindow.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/TextTable.h"

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return out;
}

std::set<std::u16string> KeysAskedFor() {
    std::set<std::u16string> keys;
    for (const DataNames::TextUse& use : DataNames::kTextUses) {
        keys.insert(use.key);
    }
    return keys;
}

// Every test opens the run folder in SetUp, so a missing folder or pack fails each test rather
// than skipping them; what is loaded once (texts, libraries, the episode) stays for the program.
class RunFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_folder::Open()) << "no run folder with both packs at " << run_folder::Path();
        static const bool s_textsLoaded = [] {
            TextTable::Clear();
            return TextTable::LoadAll();
        }();
        ASSERT_TRUE(s_textsLoaded);
    }
};

TEST_F(RunFolderTest, EveryTextKeyIsPresentWithoutStrayFormats) {
    for (const std::u16string& key : KeysAskedFor()) {
        SCOPED_TRACE(Narrow(key));
        const char16_t* value = TextTable::Lookup(key.c_str());
        ASSERT_NE(value, nullptr);
        const std::u16string text(value);
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), DataNames::kMaxTextUnits);
        // A leading '<' would be read as a size prefix by the text drawing.
        EXPECT_NE(text.front(), u'<');
        EXPECT_EQ(text.find(u"<0x"), std::u16string::npos) << "a colour tag";
        bool takesNumber = false;
        for (const DataNames::TextUse& use : DataNames::kTextUses) {
            takesNumber = takesNumber || (key == use.key && use.takesNumber);
        }
        const std::size_t percent = text.find(u'%');
        if (takesNumber) {
            ASSERT_NE(percent, std::u16string::npos);
            EXPECT_EQ(text.substr(percent, 2), u"%d");
            EXPECT_EQ(text.find(u'%', percent + 1), std::u16string::npos);
        } else {
            EXPECT_EQ(percent, std::u16string::npos);
        }
    }
    const char16_t* defaultName = TextTable::Lookup(u"Hiscore_DefaultName");
    ASSERT_NE(defaultName, nullptr);
    EXPECT_LE(std::u16string(defaultName).size(), DataNames::kMaxDefaultNameUnits);
}

TEST_F(RunFolderTest, EveryTextInTheDataIsOneTheCodeAsksFor) {
    const std::set<std::u16string> asked = KeysAskedFor();
    std::set<std::u16string> seen;
    for (const TextEntry& entry : TextTable::Entries()) {
        const std::u16string key(entry.key);
        EXPECT_TRUE(asked.count(key) == 1) << "unused text " << Narrow(key);
        EXPECT_TRUE(seen.insert(key).second) << "text given twice " << Narrow(key);
    }
}

TEST_F(RunFolderTest, TextsComeFromTheLanguagePackAndSomeFilesAreLoose) {
    // Both ways of finding a file are used: the texts and libraries only in the packs, the
    // fonts, the episode and the link file loose.
    EXPECT_FALSE(run_folder::IsLoose("Data\\Library\\text\\english.txt"));
    for (const char* library : DataNames::kLibraryNames) {
        EXPECT_FALSE(run_folder::IsLoose(std::string("Data\\Library\\") + library + "\\library.ini"))
            << library;
    }
    for (const char* loose : {DataNames::kMenuFontPath, DataNames::kTextFontPath, DataNames::kEpisodePath,
                              DataNames::kLinkFilePath}) {
        EXPECT_TRUE(run_folder::IsLoose(loose)) << loose;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(run_folder::Path() / "morvessa"));
}

TEST_F(RunFolderTest, WindowIconIsASquarePictureWithClearCorners) {
    Bitmap icon;
    ASSERT_EQ(icon.Load(DataNames::kWindowIconPath), 1);
    ASSERT_EQ(icon.bpp, 32);
    ASSERT_EQ(icon.width, icon.height);
    ASSERT_GE(icon.width, 32);
    const uint32_t* pixels = icon.Pixels32();
    const size_t side = static_cast<size_t>(icon.width);
    for (const size_t corner : {size_t{0}, side - 1, side * (side - 1), side * side - 1})
        EXPECT_EQ(pixels[corner] >> 24, 0u) << corner;
    EXPECT_EQ(pixels[side * side / 2 + side / 2] >> 24, 0xFFu);
}

TEST_F(RunFolderTest, LinkFileHoldsTheWebAddressShown) {
    std::string bytes;
    ASSERT_TRUE(run_folder::LoadFile(DataNames::kLinkFilePath, &bytes));
    EXPECT_EQ(bytes, DataNames::kWebAddress);
    EXPECT_EQ(bytes.rfind("https://", 0), 0u);
}

// The canonical form of library.ini: sections, "key = value" lines without brackets, comments
// or a second '=', CR LF line ends.
TEST_F(RunFolderTest, LibraryFilesAreCanonical) {
    for (const char* library : DataNames::kLibraryNames) {
        SCOPED_TRACE(library);
        std::string bytes;
        ASSERT_TRUE(run_folder::LoadFile(std::string("Data\\Library\\") + library + "\\library.ini", &bytes));
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << "a line without CR LF";
            const std::string line = bytes.substr(start, end - start);
            start = end + 2;
            EXPECT_EQ(line.find('\n'), std::string::npos);
            if (line.empty()) {
                continue;
            }
            EXPECT_NE(line.front(), ';');
            EXPECT_NE(line.front(), '#');
            if (line.front() == '[') {
                EXPECT_EQ(line.back(), ']');
                continue;
            }
            EXPECT_EQ(line.find_first_of("[]"), std::string::npos) << line;
            const std::size_t equals = line.find(" = ");
            ASSERT_NE(equals, std::string::npos) << line;
            EXPECT_EQ(line.find('=', equals + 2), std::string::npos) << line;
        }
    }
}

class RunFolderSceneTest : public RunFolderTest {
  protected:
    void SetUp() override {
        RunFolderTest::SetUp();
        ASSERT_TRUE(run_folder::LibrariesRead());
    }

    // The episode, loaded once and kept to the end of the program (it becomes the current
    // episode); null when it does not load. Damage found is added as failures.
    static Episode* LoadedEpisode() {
        static Episode* const s_episode = [] {
            EpisodeLoadReport report;
            auto episode = std::make_unique<Episode>();
            const bool loaded = episode->Load(DataNames::kEpisodePath, &report);
            for (const std::string& message : report.Messages()) {
                ADD_FAILURE() << message;
            }
            return loaded ? episode.release() : nullptr;
        }();
        return s_episode;
    }
};

TEST_F(RunFolderSceneTest, EpisodeHoldsEveryPageLevelWithItsBackground) {
    Episode* episode = LoadedEpisode();
    ASSERT_NE(episode, nullptr) << DataNames::kEpisodePath;
    EXPECT_EQ(episode->name, DataNames::kEpisodeName);
    EXPECT_GE(episode->cols, DataNames::kEpisodeColumns);
    EXPECT_GE(episode->rows, DataNames::kEpisodeRows);
    for (const char* name : DataNames::kPageLevels) {
        SCOPED_TRACE(name);
        Level* level = episode->FindLevel(name);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetName(false), name);
        EXPECT_EQ(level->vSize.x, DataNames::kLevelWidth);
        EXPECT_EQ(level->vSize.y, DataNames::kLevelHeight);
        // A bright ambient light: the software light map leaves the picture as painted.
        for (int shift : {0, 8, 16}) {
            EXPECT_GE((level->cAmbient >> shift) & 0xFF, 0xC0);
        }
        ASSERT_FALSE(level->backgroundName.empty());
        Bitmap* picture = Libraries::GetObjectBitmap("Background", level->backgroundName);
        ASSERT_NE(picture, nullptr) << level->backgroundName;
        EXPECT_EQ(picture->width, DataNames::kLevelWidth);
        EXPECT_EQ(picture->height, DataNames::kLevelHeight);
    }
}

// Which decoder a file reaches, by the same first bytes the bitmap loader looks at.
std::string FormatOf(const std::string& bytes) {
    if (!bytes.empty() && bytes[0] == 0x0A) {
        return "pcx";
    }
    if (bytes.rfind("BM", 0) == 0) {
        return "bmp";
    }
    if (bytes.size() > 10 && bytes.compare(6, 4, "JFIF") == 0) {
        return "jpeg";
    }
    return "tga";
}

TEST_F(RunFolderSceneTest, EveryBackgroundDecodesAtItsDeclaredSize) {
    std::map<std::string, int> formats;
    const Library* library = Libraries::FindLibrary("Background");
    ASSERT_NE(library, nullptr);
    ASSERT_FALSE(library->Data().empty());
    for (const LibraryData& data : library->Data()) {
        const Resource& resource = *data.resource;
        const std::string path = resource.Directory() + resource.Name() + "." + resource.Extension();
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(run_folder::LoadFile(path, &bytes));
        const std::string format = FormatOf(bytes);
        ++formats[format];
        if (format == "tga") {
            ASSERT_GE(bytes.size(), 18u);
            EXPECT_EQ(bytes[17] & 0x20, 0) << "rows must be stored bottom-up";
        }
        if (format == "bmp") {
            ASSERT_GE(bytes.size(), 54u);
            EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 40) << "the 40-byte header";
        }
        Bitmap bitmap;
        ASSERT_EQ(bitmap.Load(path.c_str()), 1);
        EXPECT_EQ(bitmap.width, DataNames::kLevelWidth);
        EXPECT_EQ(bitmap.height, DataNames::kLevelHeight);
    }
    for (const char* format : {"jpeg", "tga", "bmp", "pcx"}) {
        EXPECT_GE(formats[format], 1) << "no background as " << format;
    }
    // Every object of the library names a data entry, so none is drawn from nothing.
    for (const LibraryObject& object : library->Objects()) {
        EXPECT_FALSE(object.dataName.empty()) << object.name;
    }
}

// The episode opened by the engine on the null window, with the display and the renderer as the
// program sets them up, so a frame shows a level as the player sees it before any page draws.
class RunFolderFrameTest : public RunFolderSceneTest {
  protected:
    void SetUp() override {
        RunFolderSceneTest::SetUp();
        ASSERT_TRUE(Graphics::Init(DataNames::kLevelWidth, DataNames::kLevelHeight, 32, 0, &window));
        TheRenderer.bRenderSoftwareLightMap = 1;
        ASSERT_TRUE(TheRenderer.Init(Graphics::Width, Graphics::Height, Settings));
        ASSERT_TRUE(Engine::OpenEpisode(DataNames::kEpisodePath));
    }
    void TearDown() override {
        TheRenderer.Shutdown();
        Episodes::DeleteAll();
        Graphics::Shutdown();
    }

    host::null::NullWindow window;
};

// One frame of the main menu, drawn as the program draws it: the level's background,
// pre-rendered into the main layer, fills the back buffer.
TEST_F(RunFolderFrameTest, AFrameOfTheMainMenuDrawsItsBackground) {
    Engine::ChangeLevel(DataNames::kEpisodeName, DataNames::kMainMenuLevel);
    ASSERT_NE(Engine::GetCurrentLevel(), nullptr);
    EXPECT_EQ(Engine::GetCurrentLevel()->GetName(false), DataNames::kMainMenuLevel);
    EXPECT_TRUE(Engine::Frame());

    ASSERT_EQ(window.FrameCount(), 1);
    ASSERT_EQ(window.FrameWidth(), DataNames::kLevelWidth);
    ASSERT_EQ(window.FrameHeight(), DataNames::kLevelHeight);
    const Bitmap& layer = TheRenderer.layers[0].image;
    ASSERT_EQ(layer.width, DataNames::kLevelWidth);
    ASSERT_EQ(layer.height, DataNames::kLevelHeight);
    int lit = 0, opaque = 0, mismatched = 0;
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            const uint32_t shown = window.FramePixel(x, y) & 0xFFFFFF;
            const uint32_t built = layer.Pixels32()[static_cast<size_t>(y) * layer.width + x] & 0xFFFFFF;
            lit += shown != 0;
            if (built == (layer.colorKey & 0xFFFFFF)) {
                continue;
            }
            ++opaque;
            mismatched += shown != built;
        }
    }
    const int all = layer.width * layer.height;
    EXPECT_GT(lit, all / 2) << "the picture is mostly black";
    EXPECT_GT(opaque, all * 9 / 10) << "the background covers the screen";
    EXPECT_EQ(mismatched, 0) << "the back buffer shows the main layer";
}

// Each tab of the high scores is its own level, and the tab labels look alike: the background of
// each level marks its own tab, clearly lighter behind its label than behind the other three.
TEST_F(RunFolderFrameTest, EachHighScoreLevelMarksItsOwnTab) {
    // The mean brightness of the picture shown behind a tab's label.
    auto behindLabel = [&](int tab) {
        const int centre = HighScorePage::kTabCentreX[tab];
        double sum = 0.0;
        int n = 0;
        for (int y = HighScorePage::kTabTop; y < HighScorePage::kTabTop + 24; ++y) {
            for (int x = centre - 45; x < centre + 45; ++x) {
                const uint32_t rgb = window.FramePixel(x, y);
                sum += 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
                ++n;
            }
        }
        return sum / n;
    };
    for (int chosen = 0; chosen < 4; ++chosen) {
        SCOPED_TRACE(DataNames::kHighScoreLevels[chosen]);
        Engine::ChangeLevel(DataNames::kEpisodeName, DataNames::kHighScoreLevels[chosen]);
        ASSERT_TRUE(Engine::Frame());
        const double marked = behindLabel(chosen);
        for (int tab = 0; tab < 4; ++tab) {
            if (tab != chosen) {
                EXPECT_GT(marked, behindLabel(tab) + 20.0) << "tab " << tab;
            }
        }
    }
}

}  // namespace
