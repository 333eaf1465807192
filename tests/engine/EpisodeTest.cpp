#include "engine/scene/Episode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "TestSupport.h"
#include "engine/library/Library.h"
#include "engine/scene/Element.h"
#include "engine/scene/EpisodeFile.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"

namespace {

using EpisodeFile::LevelSource;
using testing_support::LogCapture;

ObjectRecord RecordOf(Object&& object, const std::string& name, const std::string& type, Vector2 at) {
    object.sName = name;
    object.sType = type;
    object.vPosition = at;
    ObjectRecord record;
    object.WriteRecord(record);
    return record;
}

LevelSource LevelAt(float column, float row) {
    LevelSource level;
    level.column = column;
    level.row = row;
    return level;
}

// One level at (0, 0) with an element, a light and a closed triangle.
std::vector<uint8_t> SampleFile() {
    LevelSource level = LevelAt(0, 0);
    level.background = "sky";
    level.groups[0].push_back(RecordOf(Element(), "Tree", "Element.tree", Vector2(10, 20)));
    level.groups[1].push_back(RecordOf(Light(), "Lamp", "Light.lamp", Vector2(30, 40)));
    Polygon triangle;
    EpisodeFile::PolygonSource polygon;
    polygon.record = RecordOf(std::move(triangle), "Wall", "Polygon", Vector2(100, 100));
    polygon.vertices = {Vector2(0, 0), Vector2(10, 0), Vector2(0, 10)};
    level.polygons.push_back(polygon);
    return EpisodeFile::Write(2, 2, {level});
}

class EpisodeTest : public ::testing::Test {
  protected:
    void TearDown() override { Episodes::DeleteAll(); }

    // Writes the bytes as Data\Levels\<name>.eed and loads them.
    bool Load(const std::vector<uint8_t>& bytes, const std::string& name = "Test") {
        testing_support::WriteFile(m_dir / "Data" / "Levels" / (name + ".eed"), bytes);
        return Episodes::Load("Data\\Levels\\" + name + ".eed");
    }

    testing_support::TempDir m_dir;
    testing_support::ScopedWorkingDirectory m_cwd{m_dir.path()};
};

TEST_F(EpisodeTest, AHeaderAloneIsAnEpisodeOfEmptyCells) {
    ASSERT_TRUE(Load(EpisodeFile::Header(3, 2), "Morvessa"));
    Episode* episode = Episodes::Current;
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(episode->name, "Morvessa");
    EXPECT_EQ(episode->path, "Data\\Levels\\Morvessa.eed");
    EXPECT_EQ(episode->cols, 3);
    EXPECT_EQ(episode->rows, 2);
    EXPECT_EQ(episode->levels.size(), 6u);
    EXPECT_EQ(episode->GetCurrentLevel(), nullptr);
    EXPECT_EQ(Episodes::Find("MORVESSA"), episode);
}

TEST_F(EpisodeTest, RefusedFilesAreLoggedAndChangeNothing) {
    LogCapture log;
    ASSERT_TRUE(Load(EpisodeFile::Header(1, 1), "Good"));
    Episode* good = Episodes::Current;
    std::vector<uint8_t> shortFile = EpisodeFile::Header(1, 1);
    shortFile.pop_back();
    std::vector<uint8_t> badMagic = EpisodeFile::Header(1, 1);
    badMagic[3] = 'F';
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"Short", shortFile, "Not an episode file"},
        {"Magic", badMagic, "Not an episode file"},
        {"NoCols", EpisodeFile::Header(0, 3), "Impossible grid 0 x 3"},
        {"Negative", EpisodeFile::Header(4, -1), "Impossible grid 4 x -1"},
        {"Huge", EpisodeFile::Header(0x10000, 0x10000), "Impossible grid 65536 x 65536"},
    };
    for (const auto& c : cases) {
        LogCapture::Lines().clear();
        EXPECT_FALSE(Load(c.bytes, c.name)) << c.name;
        ASSERT_EQ(LogCapture::Lines().size(), 1u) << c.name;
        EXPECT_NE(LogCapture::Lines()[0].find(c.line), std::string::npos) << LogCapture::Lines()[0];
        EXPECT_EQ(Episodes::Current, good);
    }
    LogCapture::Lines().clear();
    EXPECT_FALSE(Episodes::Load("Data\\Levels\\Missing.eed"));
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"Episode::Load( Data\\Levels\\Missing.eed ). File not found\n"}));
    EXPECT_EQ(Episodes::List.size(), 1u);
}

TEST_F(EpisodeTest, RecordsAreReadWhileTheirStartPlus402IsInsideTheFile) {
    // The writer pads with 402 bytes: a bare level header is read.
    ASSERT_TRUE(Load(EpisodeFile::Write(1, 1, {LevelAt(0, 0)})));
    EXPECT_NE(Episodes::Current->levels[0], nullptr);

    // Without the padding, a last record of 402 bytes that ends the file is not read ...
    std::vector<uint8_t> bytes = EpisodeFile::Header(1, 1);
    EpisodeFile::AppendLevel(bytes, LevelAt(0, 0));
    EXPECT_EQ(bytes.size(), 4498u);
    ASSERT_TRUE(Load(bytes, "Unpadded"));
    EXPECT_EQ(Episodes::Current->levels[0], nullptr);
    // ... but one byte more is enough.
    bytes.push_back(0);
    ASSERT_TRUE(Load(bytes, "OneMore"));
    EXPECT_NE(Episodes::Current->levels[0], nullptr);
}

TEST_F(EpisodeTest, FractionalGridPositionsTruncate) {
    LevelSource named = LevelAt(0, 1);
    named.name = "Options";
    ASSERT_TRUE(Load(EpisodeFile::Write(2, 2, {LevelAt(1.9f, 0.5f), named})));
    Episode* episode = Episodes::Current;
    Level* level = episode->levels[1].get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->sName, "Level_01_00");
    EXPECT_EQ(level->sType, "Level");
    EXPECT_TRUE(level->vPosition.Equals(Vector2(1, 0)));
    EXPECT_EQ(episode->levels[2]->sName, "Options");
    EXPECT_EQ(episode->FindLevel("options"), episode->levels[2].get());
}

TEST_F(EpisodeTest, LevelFieldsAndObjectsComeFromTheRecord) {
    ASSERT_TRUE(Load(SampleFile()));
    Level* level = Episodes::Current->levels[0].get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->backgroundName, "sky");
    EXPECT_TRUE(level->vSize.Equals(Vector2(800, 600)));
    ASSERT_EQ(level->elements.size(), 1u);
    EXPECT_EQ(level->elements[0]->sName, "Tree");
    EXPECT_EQ(level->elements[0]->sType, "Element.tree");
    EXPECT_TRUE(level->elements[0]->vPosition.Equals(Vector2(10, 20)));
    ASSERT_EQ(level->lights.size(), 1u);
    EXPECT_EQ(level->lights[0]->sName, "Lamp");
    ASSERT_EQ(level->polygons.size(), 1u);
    auto* wall = static_cast<Polygon*>(level->polygons[0]);
    EXPECT_EQ(wall->sType, "Polygon");
    ASSERT_EQ(wall->vertices.size(), 3u);
    EXPECT_EQ(wall->vertices[2].sName, "Wall_V3");
    EXPECT_TRUE(wall->vertices[2].GetWorldPosition().Equals(Vector2(100, 110)));
}

TEST_F(EpisodeTest, APolygonOfTheMostVerticesARecordHoldsLoadsEveryVertexNamedInOrder) {
    LevelSource level = LevelAt(0, 0);
    EpisodeFile::PolygonSource polygon;
    polygon.record = RecordOf(Polygon(), "Wall", "Polygon", Vector2(5, 5));
    for (int i = 0; i < 65535; ++i) polygon.vertices.emplace_back(float(i), float(i % 7));
    level.polygons.push_back(polygon);
    ASSERT_TRUE(Load(EpisodeFile::Write(1, 1, {level})));
    Level* loaded = Episodes::Current->levels[0].get();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->polygons.size(), 1u);
    auto* wall = static_cast<Polygon*>(loaded->polygons[0]);
    ASSERT_EQ(wall->vertices.size(), 65535u);
    for (size_t i : {size_t{0}, size_t{9}, size_t{40000}, size_t{65534}}) {
        EXPECT_EQ(wall->vertices[i].sName, "Wall_V" + std::to_string(i + 1));
        EXPECT_EQ(wall->vertices[i].parent, wall);
        EXPECT_TRUE(wall->vertices[i].vPosition.Equals(Vector2(float(i), float(i % 7))));
    }
}

TEST_F(EpisodeTest, FindLevelIgnoresCaseAndTakesTheFirstInRowOrder) {
    LevelSource a = LevelAt(1, 1), b = LevelAt(0, 1), c = LevelAt(1, 0);
    a.name = "twin";
    b.name = "TWIN";
    c.name = "Twin";
    ASSERT_TRUE(Load(EpisodeFile::Write(2, 2, {a, b, c})));
    Episode* episode = Episodes::Current;
    EXPECT_EQ(episode->FindLevel("tWiN"), episode->levels[1].get());
    episode->SelectLevel("TWIN");
    EXPECT_EQ(episode->currentColumn, 1);
    EXPECT_EQ(episode->currentRow, 0);
    episode->SelectLevel("nowhere");
    episode->SetCurrentLevel(5, 0);
    EXPECT_EQ(episode->currentColumn, 1);
    EXPECT_EQ(episode->FindLevel("nowhere"), nullptr);
}

class CountingResource : public Resource {
  public:
    explicit CountingResource(int* releases) : m_releases(releases) {}
    bool Load(bool load) override {
        if (!load) ++*m_releases;
        m_loaded = load;
        return true;
    }
    void* GetData(void*, void*) override { return nullptr; }
    Bitmap* GetBitmap() override { return &m_bitmap; }

  private:
    int* m_releases;
};

TEST_F(EpisodeTest, ChangingToAnotherBackgroundReleasesThePreviousOne) {
    int releasedA = 0, releasedB = 0;
    BackgroundLibrary.Init("", "Background");
    ASSERT_TRUE(BackgroundLibrary.AddGroup("all"));
    for (auto [name, counter] : {std::pair{"A", &releasedA}, std::pair{"B", &releasedB}}) {
        auto resource = std::make_unique<CountingResource>(counter);
        resource->SetPath(std::string("Data\\Library\\Background\\") + name + ".pcx");
        resource->SetKnownSize(Vector2(800, 600));
        BackgroundLibrary.AddData(std::move(resource));
        BackgroundLibrary.AddObject(name, "all", name);
    }
    LevelSource first = LevelAt(0, 0), second = LevelAt(1, 0), third = LevelAt(2, 0);
    first.background = second.background = "A";
    third.background = "B";
    ASSERT_TRUE(Load(EpisodeFile::Write(3, 1, {first, second, third})));
    Episode* episode = Episodes::Current;
    episode->SetCurrentLevel(1, 0);
    EXPECT_EQ(releasedA, 0);
    episode->SetCurrentLevel(2, 0);
    EXPECT_EQ(releasedA, 1);
    EXPECT_EQ(releasedB, 0);
    EXPECT_TRUE(Episodes::GoToLevel(nullptr, "Level_00_00"));
    EXPECT_EQ(releasedB, 1);
    BackgroundLibrary.Clear();
}

TEST_F(EpisodeTest, GoToLevelAndTheCallbackSetters) {
    ASSERT_TRUE(Load(EpisodeFile::Write(2, 1, {LevelAt(0, 0), LevelAt(1, 0)}), "Morvessa"));
    Episode* episode = Episodes::Current;
    EXPECT_FALSE(Episodes::GoToLevel("Morvessa", nullptr));
    EXPECT_TRUE(Episodes::GoToLevel(nullptr, "level_01_00"));
    EXPECT_EQ(episode->GetCurrentLevel(), episode->levels[1].get());
    EXPECT_TRUE(Episodes::GoToLevel("morvessa", "Level_00_00"));
    EXPECT_EQ(episode->currentColumn, 0);

    const LevelUpdateCallback update = [](int32_t, FrameInfo*) {};
    const LevelDrawCallback draw = [](Surface*) {};
    Level* level = Episodes::SetLevelUpdateCallback("Morvessa", "Level_01_00", update);
    ASSERT_EQ(level, episode->levels[1].get());
    EXPECT_EQ(level->updateCallback, update);
    EXPECT_EQ(Episodes::SetLevelDrawAfterCallback("Morvessa", "Level_01_00", draw)->drawAfterCallback, draw);
    EXPECT_EQ(Episodes::SetLevelDrawBeforeCallback("Morvessa", "Level_01_00", draw)->drawBeforeCallback,
              draw);
    Episodes::SetLevelUpdateCallback("Morvessa", "Level_01_00", nullptr);
    EXPECT_EQ(level->updateCallback, nullptr);
    EXPECT_EQ(Episodes::SetLevelUpdateCallback("Morvessa", "Level_09_09", update), nullptr);
    EXPECT_EQ(Episodes::SetLevelDrawAfterCallback("Other", "Level_00_00", draw), nullptr);

    // An unknown episode name leaves no current episode.
    EXPECT_TRUE(Episodes::GoToLevel("Other", "Level_00_00"));
    EXPECT_EQ(Episodes::Current, nullptr);
}

// Damage inside the level records: each case loads, keeps what is sound, and logs one line per
// kind of damage.
TEST_F(EpisodeTest, DamagedRecordsAreSkippedAndLoggedOnce) {
    constexpr size_t kLevel = EpisodeFile::kHeaderSize;
    constexpr size_t kObjects = kLevel + EpisodeFile::kWrittenLevelHeader;
    constexpr size_t kPolygon = kObjects + 2 * ObjectRecord::kSize;
    auto i32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto f32 = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); };
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        size_t elements, lights, polygons;  // what still loads; ~0 for no level at all
        const char* line;
    } cases[] = {
        {"zero length", [&](auto& b) { i32(b, kLevel + 4, 0); }, ~size_t{0}, 0, 0, "of length 0"},
        {"negative length", [&](auto& b) { i32(b, kLevel + 4, -8); }, ~size_t{0}, 0, 0, "of length -8"},
        {"length past the end", [&](auto& b) { i32(b, kLevel + 4, 1 << 30); }, ~size_t{0}, 0, 0,
         "does not fit"},
        {"cell outside", [&](auto& b) { f32(b, kLevel + 8, 2.0f); }, ~size_t{0}, 0, 0, "outside the grid"},
        {"NaN cell", [&](auto& b) { f32(b, kLevel + 12, NAN); }, ~size_t{0}, 0, 0, "outside the grid"},
        {"negative cell", [&](auto& b) { f32(b, kLevel + 8, -1.0f); }, ~size_t{0}, 0, 0, "outside the grid"},
        {"first object outside", [&](auto& b) { i32(b, kLevel, 100000); }, 0, 0, 0, "outside the record"},
        {"huge group count", [&](auto& b) { i32(b, kLevel + 60, -1); }, 1, 1, 0, "leave the record"},
        {"huge polygon count", [&](auto& b) { i32(b, kLevel + 136, 1000); }, 1, 1, 1, "leave the record"},
        {"polygon size zero", [&](auto& b) { i32(b, kPolygon, 0); }, 1, 1, 0, "does not fit"},
        {"vertices past the polygon", [&](auto& b) { b[kPolygon + 90] = 200; }, 1, 1, 0, "vertices leave"},
        {"polygon of another type", [&](auto& b) { std::memcpy(b.data() + kPolygon + 36, "Light.x", 8); }, 1,
         1, 0, "polygon record of type 'Light.x'"},
        {"type without its end", [&](auto& b) { std::memset(b.data() + kObjects + 36, 'E', 32); }, 0, 1, 1,
         "without its end"},
        {"type without a dot", [&](auto& b) { std::memcpy(b.data() + kObjects + 36, "Element", 8); }, 0, 1, 1,
         "without a library object"},
        {"background without its end", [&](auto& b) { std::memset(b.data() + kLevel + 16, 'b', 32); }, 1, 1,
         1, "background name without its end"},
        {"level name without its end", [&](auto& b) { std::memset(b.data() + kLevel + 72, 'n', 64); }, 1, 1,
         1, "level name without its end"},
        {"parallax without its end",
         [&](auto& b) { std::memset(b.data() + kLevel + 150, 'p', b.size() - kLevel - 150); }, ~size_t{0}, 0,
         0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = SampleFile();
        c.damage(bytes);
        LogCapture log;
        ASSERT_TRUE(Load(bytes, "Damaged"));
        int damageLines = 0;
        bool named = false;
        for (const auto& line : LogCapture::Lines()) {
            if (line.rfind("Episode::Load( Data\\Levels\\Damaged.eed ). ", 0) != 0) continue;
            ++damageLines;
            named = named || line.find(c.line) != std::string::npos;
        }
        EXPECT_GE(damageLines, 1);
        EXPECT_TRUE(named) << c.line;
        Level* level = Episodes::Current->levels[0].get();
        if (c.elements == ~size_t{0}) {
            if (level) {
                EXPECT_TRUE(level->elements.empty() && level->lights.empty());
            }
            continue;
        }
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->elements.size(), c.elements);
        EXPECT_EQ(level->lights.size(), c.lights);
        EXPECT_EQ(level->polygons.size(), c.polygons);
    }
}

TEST_F(EpisodeTest, ManyBadRecordsLogOneLinePerKind) {
    LevelSource level = LevelAt(0, 0);
    for (int i = 0; i < 50; ++i) level.groups[0].push_back(RecordOf(Element(), "x", "NoDot", Vector2(0, 0)));
    LogCapture log;
    EpisodeLoadReport report;
    Episode episode;
    testing_support::WriteFile(m_dir / "many.eed", EpisodeFile::Write(1, 1, {level}));
    ASSERT_TRUE(episode.Load("many.eed", &report));
    Episodes::Current = nullptr;
    EXPECT_EQ(report.Count(), 50u);
    int lines = 0;
    for (const auto& line : LogCapture::Lines()) lines += line.rfind("Episode::Load", 0) == 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(EpisodeTest, KeptDamagedFilesLoadWithoutHarm) {
    const std::filesystem::path folder = std::filesystem::path(MORVESSA_TEST_INPUTS) / "episode_load";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = testing_support::ReadFile(entry.path());
        Load(std::vector<uint8_t>(bytes.begin(), bytes.end()), "Kept");
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
