#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "engine/scene/Element.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"
#include "tools/episode/EpisodeDump.h"
#include "tools/episode/EpisodeSource.h"

namespace {

const char* const kSource = R"(# two pages
[episode]
cols = 3
rows = 2

[level 0 0]
name = Level_00_00
background = menu
ambient = 0xe0e0e0
object Element.frame 40 30 sName=Frame nOpaque=80 bFlipX=1 nSort=-2 bFirstPlane=true
object Light.lamp 400 300 cColor=0xffd0a0 nRadius=250 bCastShadow=0
object Item.runner 0 560 sName="Run ner" nScore=7
object Background.sky 0 0
polygon 100 100 sName=Wall bCastShadow=1 bClosed=0
vertex 0 0
vertex 50 0
vertex 50 40

[level 2 1]
size = 640 480
parallax = 1
parallaxName = Level_00_00
object Element.rock 1.5 2.5
)";

class EpisodeToolTest : public ::testing::Test {
  protected:
    void TearDown() override { Episodes::DeleteAll(); }
    testing_support::TempDir m_dir;
    testing_support::ScopedWorkingDirectory m_cwd{m_dir.path()};
};

TEST_F(EpisodeToolTest, ABuiltEpisodeLoadsIntoExactlyItsLevelsAndObjects) {
    EpisodeSource source;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseEpisodeSource(kSource, "pages.txt", &source, &errors))
        << (errors.empty() ? "" : errors[0]);
    testing_support::WriteFile(m_dir / "pages.eed",
                               EpisodeFile::Write(source.cols, source.rows, source.levels));
    ASSERT_TRUE(Episodes::Load("pages.eed"));
    Episode* episode = Episodes::Current;
    EXPECT_EQ(episode->cols, 3);
    EXPECT_EQ(episode->rows, 2);
    int levels = 0;
    for (const auto& level : episode->levels) levels += level != nullptr;
    EXPECT_EQ(levels, 2);

    Level* menu = episode->levels[0].get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->sName, "Level_00_00");
    EXPECT_EQ(menu->backgroundName, "sky");  // the Background record comes after the field
    EXPECT_EQ(menu->cAmbient, 0xe0e0e0);
    ASSERT_EQ(menu->elements.size(), 1u);
    auto* frame = static_cast<Element*>(menu->elements[0]);
    EXPECT_EQ(frame->sName, "Frame");
    EXPECT_EQ(frame->sType, "Element.frame");
    EXPECT_TRUE(frame->vPosition.Equals(Vector2(40, 30)));
    EXPECT_EQ(frame->nOpaque, 80);
    EXPECT_EQ(frame->nSort, -2);
    EXPECT_EQ(frame->bFlipX, 1);
    EXPECT_EQ(frame->bFirstPlane, 1);
    ASSERT_EQ(menu->lights.size(), 1u);
    auto* lamp = static_cast<Light*>(menu->lights[0]);
    EXPECT_EQ(lamp->cColor, 0xffd0a0);
    EXPECT_EQ(lamp->nRadius, 250);
    EXPECT_EQ(lamp->bCastShadow, 0);
    EXPECT_EQ(lamp->sName, "Light2");
    ASSERT_EQ(menu->items.size(), 1u);
    auto* runner = static_cast<Item*>(menu->items[0]);
    EXPECT_EQ(runner->sName, "Run ner");
    EXPECT_EQ(runner->nScore, 7);
    ASSERT_EQ(menu->polygons.size(), 1u);
    auto* wall = static_cast<Polygon*>(menu->polygons[0]);
    EXPECT_EQ(wall->sName, "Wall");
    EXPECT_EQ(wall->bClosed, 0);
    EXPECT_EQ(wall->bCastShadow, 1);
    ASSERT_EQ(wall->vertices.size(), 3u);
    EXPECT_TRUE(wall->vertices[2].GetWorldPosition().Equals(Vector2(150, 140)));

    Level* back = episode->levels[5].get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->sName, "Level_02_01");
    EXPECT_TRUE(back->vSize.Equals(Vector2(640, 480)));
    EXPECT_EQ(back->bUseParallax, 1);
    EXPECT_EQ(back->sParallaxName, "Level_00_00");
    ASSERT_EQ(back->elements.size(), 1u);
    EXPECT_TRUE(back->elements[0]->vPosition.Equals(Vector2(1.5f, 2.5f)));

    std::ostringstream out;
    EXPECT_EQ(DumpEpisode("pages.eed", out), 0);
    const std::string text = out.str();
    for (const char* expected :
         {"episode pages: 3 x 2 levels",
          "level 0,0 \"Level_00_00\": size 800 x 600, background \"sky\", ambient 0xe0e0e0",
          "element Element.frame \"Frame\" at 40 30", "nOpaque=80", "light Light.lamp \"Light2\" at 400 300",
          "item Item.runner \"Run ner\" at 0 560", "polygon Polygon \"Wall\" at 100 100",
          "vertex \"Wall_V3\" 50 40",
          "level 2,1 \"Level_02_01\": size 640 x 480, background \"\", ambient 0x202020, parallax 1 "
          "\"Level_00_00\"",
          "element Element.rock \"Element6\" at 1.500000 2.500000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("damage"), std::string::npos);
}

TEST_F(EpisodeToolTest, DumpReportsDamageAndFails) {
    std::string bytes = testing_support::ReadFile(std::filesystem::path(MORVESSA_TEST_INPUTS) /
                                                  "episode_load" / "polygon_vertices_past_record.eed");
    testing_support::WriteFile(m_dir / "bad.eed", bytes);
    std::ostringstream out;
    EXPECT_EQ(DumpEpisode("bad.eed", out), 1);
    EXPECT_NE(out.str().find("damage: Level 0,0: 65535 vertices leave"), std::string::npos) << out.str();
    std::ostringstream missing;
    EXPECT_EQ(DumpEpisode("none.eed", missing), 1);
    EXPECT_EQ(Episodes::Current, nullptr);
}

TEST_F(EpisodeToolTest, SourceErrorsNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[level 0 0]\n", "src:1: [episode] with cols and rows comes before the levels"},
        {"[episode]\ncols = 0\n", "src:2: cols takes a whole number from 1 to 256"},
        {"[episode]\ncols = 1\nrows = 1\n[level 1 0]\n", "src:4: the level's cell lies outside the grid"},
        {"[episode]\ncols = 1\nrows = 1\n[level 0 0]\n[level 0 0]\n",
         "src:5: a second section for the same cell"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nobject Element 1 2\n", "src:5: the type is a library name"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nobject Element.x 1 2 nScore=1\n",
         "src:5: 'nScore' is no variable"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nobject Light.x 1 2 nRadius=70000\n",
         "src:5: nRadius lies from 0"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nobject Item.x 1 2 bVisible=yes\n",
         "src:5: 'yes' is no value"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nvertex 1 2\n", "src:5: a vertex follows a polygon"},
        {"[episode]\ncols=1\nrows=1\n[level 0 0]\nbackground = " + std::string(32, 'b') == ""
             ? ""
             : "[episode]\ncols=1\nrows=1\n[level 0 0]\nbackground = bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n",
         "src:5: a background name holds at most 31 bytes"},
        {"", "src:1: no [episode] section"},
    };
    for (const auto& c : cases) {
        EpisodeSource source;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseEpisodeSource(c.text, "src", &source, &errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

}  // namespace
