// The pre-rendered background of a level: tiling, elements, the light map, the layers built from
// it and their rebuilding on a scene change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "RendererFixture.h"
#include "VectorKinds.h"
#include "engine/scene/Polygon.h"

using library_fixture::Tga24;
using library_fixture::Tga32;
using renderer_fixture::kBlue;
using renderer_fixture::kGreen;
using renderer_fixture::kRed;
using renderer_fixture::kWhite;
using renderer_fixture::RendererTest;

namespace {

// Elements: "red" and "blue" 4 x 4 opaque, "pair" 2 x 1 (red, green), "column" 1 x 2 (red above
// green), "half" 1 x 1 with alpha 128. Backgrounds: "white" 8 x 8, "teal" 6 x 4 (0x008080).
const std::string kElementIni =
    "[data]\ndata1 = red,4,4\ndata2 = blue,4,4\ndata3 = pair,2,1\ndata4 = column,1,2\ndata5 = half,1,1\n"
    "[groups]\nname1 = g\n[objects]\nname1 = red\ngroup1 = g\ndata1 = red\nname2 = blue\ngroup2 = g\n"
    "data2 = blue\nname3 = pair\ngroup3 = g\ndata3 = pair\nname4 = column\ngroup4 = g\ndata4 = column\n"
    "name5 = half\ngroup5 = g\ndata5 = half\n";
const std::string kBackgroundIni =
    "[data]\ndata1 = white.tga,8,8\ndata2 = teal.tga,6,4\n[groups]\nname1 = g\n[objects]\nname1 = white\n"
    "group1 = g\ndata1 = white\nname2 = teal\ngroup2 = g\ndata2 = teal\n";

class RendererBackgroundTest : public RendererTest {
  protected:
    void SetUp() override {
        RendererTest::SetUp();
        Put("Element", "red.tga", Tga32(4, 4, std::vector<uint32_t>(16, kRed)));
        Put("Element", "blue.tga", Tga32(4, 4, std::vector<uint32_t>(16, kBlue)));
        Put("Element", "pair.tga", Tga32(2, 1, {kRed, kGreen}));
        Put("Element", "column.tga", Tga32(1, 2, {kRed, kGreen}));
        Put("Element", "half.tga", Tga32(1, 1, {0x80FF0000}));
        Put("Background", "white.tga", Tga24(8, 8, 0xFFFFFF));
        Put("Background", "teal.tga", Tga24(6, 4, 0x008080));
        Libraries(kElementIni, kBackgroundIni);
    }
};

TEST_F(RendererBackgroundTest, BackgroundIsTiledFromTheCornerAndCutAtTheEdge) {
    Level* level = MakeLevel(0, "L", 16, 6);
    level->backgroundName = "teal";
    TheRenderer.RenderBackground(level, nullptr);
    ASSERT_EQ(TheRenderer.canvas.width, 16);
    ASSERT_EQ(TheRenderer.canvas.height, 6);
    for (int x : {0, 5, 6, 12, 15})
        for (int y : {0, 3, 4, 5}) EXPECT_EQ(Canvas(x, y), 0xFF008080u) << x << "," << y;
}

TEST_F(RendererBackgroundTest, NoBackgroundLeavesTheCanvasTransparentBlack) {
    Level* level = MakeLevel(0, "L", 8, 8);
    level->backgroundName = "nothing";
    TheRenderer.RenderBackground(level, nullptr);
    TheRenderer.RenderBackground(level, nullptr);
    EXPECT_EQ(Canvas(3, 3), 0u);
    // A missing picture is reported once, not at every build.
    EXPECT_EQ(Logged("RenderBackground( nothing ). No image"), 1);
}

TEST_F(RendererBackgroundTest, ElementsInListOrderWithFlipsOpacityAndVisibility) {
    Level* level = MakeLevel(0, "L", 40, 20);
    AddElement(level, "Element.red", 0, 0, 4, 4);
    AddElement(level, "Element.blue", 2, 0, 4, 4);  // later in the list: drawn over the red one
    AddElement(level, "Element.pair", 10, 0, 2, 1)->bFlipX = 1;
    AddElement(level, "Element.column", 14, 0, 1, 2)->bFlipY = 1;
    AddElement(level, "Element.red", 20, 0, 4, 4)->nOpaque = 50;
    Element* hidden = AddElement(level, "Element.red", 30, 0, 4, 4);
    hidden->bVisible = 0;
    AddElement(level, "Element.half", 26, 0, 1, 1);
    Element* pivoted = AddElement(level, "Element.blue", 10, 14, 4, 4);
    pivoted->pivot = Vector2(2, 2);
    TheRenderer.RenderBackground(level, nullptr);

    EXPECT_EQ(Canvas(1, 1), kRed);
    EXPECT_EQ(Canvas(2, 1), kBlue);
    EXPECT_EQ(Canvas(5, 3), kBlue);
    EXPECT_EQ(Canvas(10, 0), kGreen);  // mirrored across
    EXPECT_EQ(Canvas(11, 0), kRed);
    EXPECT_EQ(Canvas(14, 0), kGreen);  // mirrored down
    EXPECT_EQ(Canvas(14, 1), kRed);
    // Opacity 50: alpha 255 weighs 127, which copies no colour and marks the pixel uncovered.
    EXPECT_EQ(Canvas(21, 1), 0x7F000000u);
    // Alpha 128 at full opacity: covered, but its colour is not copied.
    EXPECT_EQ(Canvas(26, 0), 0x80000000u);
    EXPECT_EQ(Canvas(31, 1), 0u);     // invisible: not drawn
    EXPECT_EQ(Canvas(8, 12), kBlue);  // the pivot is the element's anchor
    EXPECT_EQ(Canvas(12, 16), 0u);

    // With bRenderInvisible the hidden element is drawn at half opacity.
    TheRenderer.bRenderInvisible = 1;
    TheRenderer.RenderBackground(level, nullptr);
    EXPECT_EQ(Canvas(31, 1), 0x7F000000u);
}

TEST_F(RendererBackgroundTest, ElementsAreClippedAtEveryEdge) {
    Level* level = MakeLevel(0, "L", 10, 10);
    AddElement(level, "Element.red", -2, -2, 4, 4);
    AddElement(level, "Element.blue", 8, 8, 4, 4);
    AddElement(level, "Element.red", 9, -3, 4, 4);
    AddElement(level, "Element.blue", -500, 5, 4, 4);  // wholly outside
    AddElement(level, "Element.blue", std::numeric_limits<float>::quiet_NaN(), 0, 4, 4);
    TheRenderer.RenderBackground(level, nullptr);
    EXPECT_EQ(Canvas(0, 0), kRed);
    EXPECT_EQ(Canvas(1, 1), kRed);
    EXPECT_EQ(Canvas(2, 2), 0u);
    EXPECT_EQ(Canvas(9, 9), kBlue);
    EXPECT_EQ(Canvas(9, 0), kRed);
    EXPECT_EQ(Canvas(0, 5), 0u);
}

TEST_F(RendererBackgroundTest, AnElementCrossingTheWholeSceneIsDrawn) {
    // A band wider than the scene holds none of the scene's corners, nor the scene any of its.
    Put("Element", "band.tga", Tga32(30, 2, std::vector<uint32_t>(60, kGreen)));
    Put("Element", "library.ini",
        "[data]\ndata1 = band,30,2\n[groups]\nname1 = g\n[objects]\nname1 = band\ngroup1 = g\ndata1 = "
        "band\n");
    ElementLibrary.Init("", "Element");
    ASSERT_TRUE(ElementLibrary.LoadElement());
    Level* level = MakeLevel(0, "L", 20, 10);
    AddElement(level, "Element.band", -5, 4, 30, 2);
    TheRenderer.RenderBackground(level, nullptr);
    EXPECT_EQ(Canvas(0, 4), kGreen);
    EXPECT_EQ(Canvas(19, 5), kGreen);
}

TEST(RectTests, OverlapAndInside) {
    const Rect scene{0, 0, 10, 10};
    struct Case {
        Rect r;
        bool overlap;
        bool inside;
    };
    const Case cases[] = {
        {{2, 2, 5, 5}, true, true},    {{-2, -2, 3, 3}, true, false},    {{5, 5, 10, 10}, true, false},
        {{-5, 4, 15, 6}, true, false}, {{20, 20, 30, 30}, false, false}, {{4, -5, 6, 15}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(&scene, &c.r), c.overlap) << c.r.left << "," << c.r.top;
        EXPECT_EQ(RectInside(&c.r, &scene), c.inside) << c.r.left << "," << c.r.top;
    }
}

TEST_F(RendererBackgroundTest, LightsOverAnAmbientColour) {
    TheRenderer.bRenderSoftwareLightMap = 1;
    Level* level = MakeLevel(0, "L", 40, 40);
    level->backgroundName = "white";
    level->cAmbient = 0x004000;  // green 64
    auto* light = new Light;
    light->vPosition = Vector2(2, 2);  // the centre of cell (0, 0)
    light->nRadius = 100;
    light->cColor = 0x0000FF;  // red
    light->bActive = 1;
    level->lights.push_back(light);
    TheRenderer.RebuildLightMap(level, nullptr);
    TheRenderer.RenderBackground(level, nullptr);

    EXPECT_EQ(TheRenderer.cellsAcross, 10);
    EXPECT_EQ(TheRenderer.cellsDown, 10);
    // Cells of the two outer rings are not blurred: their values are the light's own.
    EXPECT_EQ(Canvas(1, 1), 0xFF000000u | (254u << 16) | (63u << 8));    // 255 red, 64 green
    EXPECT_EQ(Canvas(5, 1), 0xFF000000u | (243u << 16) | (63u << 8));    // 4 px away: 244
    EXPECT_EQ(Canvas(38, 38), 0xFF000000u | (124u << 16) | (63u << 8));  // 50.9 px away: 125
    // A whole cell at 255 still takes 1/256 of a channel off.
    EXPECT_EQ((Canvas(20, 20) >> 8) & 0xFF, 63u);
}

TEST_F(RendererBackgroundTest, APolygonCastsAShadow) {
    Level* level = MakeLevel(0, "L", 80, 40);
    level->cAmbient = 0;
    auto* light = new Light;
    light->vPosition = Vector2(10, 18);
    light->nRadius = 200;
    light->cColor = 0xFFFFFF;
    light->bActive = 1;
    light->bCastShadow = 1;
    level->lights.push_back(light);
    auto* wall = new Polygon;
    wall->bCastShadow = 1;
    wall->bActive = 1;
    wall->bClosed = 0;
    wall->AddVertex(Vector2(40, 0), true);
    wall->AddVertex(Vector2(40, 40), true);
    level->polygons.push_back(wall);
    TheRenderer.cellSize = 4;
    ASSERT_TRUE(TheRenderer.AllocLightBuffer(level));
    std::vector<LightCell> cells(static_cast<size_t>(TheRenderer.cellCount));
    TheRenderer.AddLights(level, level->lights, cells.data(), true, nullptr);
    const auto at = [&](int cx, int cy) {
        return cells[static_cast<size_t>(cy * TheRenderer.cellsAcross + cx)];
    };
    EXPECT_GT(at(8, 4).red, 0);   // in front of the wall
    EXPECT_EQ(at(12, 4).red, 0);  // behind it
    EXPECT_EQ(at(19, 9).green, 0);
}

TEST_F(RendererBackgroundTest, LightsFromDataNeverLeaveTheBuffer) {
    // A scene wider than the light range, lights near its corner, with wild radii and positions;
    // the address sanitizer watches the buffer.
    Level* level = MakeLevel(0, "L", 4000, 600);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        int radius;
    } lights[] = {{2990, 580, 100}, {3999, 599, 5000}, {-1e30f, 1e30f, 100},  {nan, 10, 100},
                  {10, 10, 0},      {10, 10, -50},     {100, 100, 2000000000}};
    for (const auto& l : lights) {
        auto* light = new Light;
        light->vPosition = Vector2(l.x, l.y);
        light->nRadius = l.radius;
        light->bActive = 1;
        level->lights.push_back(light);
    }
    TheRenderer.bRenderSoftwareLightMap = 1;
    TheRenderer.RebuildLightMap(level, nullptr);
    TheRenderer.RenderBackground(level, nullptr);
    EXPECT_EQ(TheRenderer.cellsAcross, 1000);
    EXPECT_EQ(TheRenderer.cellsDown, 150);
    for (int i = 0; i < TheRenderer.cellCount; ++i) ASSERT_LE(TheRenderer.lightBuffer[i].red, 255);
}

TEST_F(RendererBackgroundTest, SceneSizesFromTheEpisodeAreCapped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float w, h;
        int canvasW, canvasH;
    } cases[] = {{-5, 10, 0, 10},
                 {nan, 8, 0, 8},
                 {1e9f, 3, Renderer::kMaxSceneSide, 3},
                 {std::numeric_limits<float>::infinity(), 2, Renderer::kMaxSceneSide, 2}};
    for (const auto& c : cases) {
        Level* level = MakeLevel(0, "L", c.w, c.h);
        TheRenderer.RebuildLightMap(level, nullptr);
        TheRenderer.RenderBackground(level, nullptr);
        EXPECT_EQ(TheRenderer.canvas.width, c.canvasW) << c.w;
        EXPECT_EQ(TheRenderer.canvas.height, c.canvasH) << c.w;
        EXPECT_LE(TheRenderer.cellsAcross, Renderer::kMaxSceneSide / 4);
    }
}

TEST_F(RendererBackgroundTest, LayersAreRebuiltOnEverySceneChange) {
    Level* first = MakeLevel(0, "First", 800, 600);
    first->backgroundName = "white";
    Level* second = MakeLevel(1, "Second", 800, 600);
    second->backgroundName = "teal";
    AddElement(second, "Element.red", 100, 100, 4, 4);

    MakeCurrent(first);
    TheRenderer.OnSceneChanged(first);
    TheRenderer.DrawLayers(Graphics::BackBuffer);
    EXPECT_EQ(Screen(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Screen(799, 599), 0xFFFFFFu);
    EXPECT_EQ(Logged("Layer memory size:  1875K"), 1);

    MakeCurrent(second);
    TheRenderer.OnSceneChanged(second);
    TheRenderer.DrawLayers(Graphics::BackBuffer);
    EXPECT_EQ(Screen(0, 0), 0x008080u);
    EXPECT_EQ(Screen(101, 101), 0xFF0000u);
    EXPECT_EQ(TheRenderer.layers[0].scene, second);
    EXPECT_EQ(Logged("OnSceneChanged time"), 2);
}

TEST_F(RendererBackgroundTest, AParallaxLevelShowsThroughTheMainLayer) {
    Level* back = MakeLevel(0, "Far", 800, 600);
    back->backgroundName = "teal";
    Level* front = MakeLevel(1, "Near", 800, 600);
    front->bUseParallax = 1;
    front->sParallaxName = "FAR";  // levels are found without regard to case
    AddElement(front, "Element.red", 10, 10, 4, 4);
    MakeCurrent(front);
    Graphics::BackBuffer->Fill(0x123456);
    TheRenderer.OnSceneChanged(front);
    TheRenderer.DrawLayers(Graphics::BackBuffer);
    EXPECT_EQ(Screen(11, 11), 0xFF0000u);
    EXPECT_EQ(Screen(300, 300), 0x008080u);  // the back layer, opaque
    EXPECT_EQ(TheRenderer.layers[1].scene, back);

    // Without parallax nothing is drawn where the main layer is transparent.
    Level* plain = MakeLevel(2, "Plain", 400, 300);
    AddElement(plain, "Element.blue", 0, 0, 4, 4);
    MakeCurrent(plain);
    Graphics::BackBuffer->Fill(0x123456);
    TheRenderer.OnSceneChanged(plain);
    TheRenderer.DrawLayers(Graphics::BackBuffer);
    EXPECT_EQ(Screen(1, 1), 0x0000FFu);
    EXPECT_EQ(Screen(300, 200), 0x123456u);
    EXPECT_EQ(Screen(600, 500), 0x123456u);  // beyond the smaller scene: transparent too
}

TEST_F(RendererBackgroundTest, VariablesAreReadAndWrittenByName) {
    std::string value = "true";
    EXPECT_TRUE(TheRenderer.Access("bRenderPoly", &value, true));
    EXPECT_EQ(TheRenderer.bRenderPoly, 1);
    EXPECT_TRUE(TheRenderer.Access("bRenderPoly", &value, false));
    EXPECT_EQ(value, "true");
    EXPECT_TRUE(TheRenderer.SetVariable("bRenderSoftwareLightMap", "1"));
    EXPECT_EQ(TheRenderer.bRenderSoftwareLightMap, 1);
    const size_t before = LogCount();
    EXPECT_FALSE(TheRenderer.SetVariable("bRenderpoly", "1"));
    EXPECT_EQ(LogCount(), before + 1);
    EXPECT_EQ(Logged("Variable 'bRenderpoly' not found for class Renderer"), 1);
}

// The vector paths of the background, kind by kind: rows of 1 to 40 pixels, long enough for the
// vector loops and with odd tails, on values around every threshold at every lane; each kind
// must give the plain loop's pixels.
class BackgroundVectorTest : public testing_support::VectorKindTest {
  protected:
    static std::vector<uint32_t> PixelsOf(const Bitmap& bitmap) {
        return {bitmap.Pixels32(), bitmap.Pixels32() + static_cast<size_t>(bitmap.width) * bitmap.height};
    }
};

// Every source alpha at every lane, weighted by each opacity, over targets whose alpha lies just
// below, at and just above the weighted one: both the cover test (above 128) and the stronger
// alpha test are met on either side. Placed off the target's left edge, inside it, and clipped.
TEST_P(BackgroundVectorTest, BlitImageGivesThePlainLoopsPixels) {
    testing_support::Noise noise;
    for (int width = 1; width <= 40; ++width) {
        const int height = 8 * 256 / width + 1 + width % 3;
        Bitmap source(width, height, 32);
        for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k)
            source.Pixels32()[k] =
                testing_support::EveryValueAtEveryLane(k, 256) << 24 | (noise.Word() & 0xFFFFFF);
        for (int opacity : {100, 75, 50, 1, 0}) {
            const uint32_t scale = static_cast<uint32_t>(opacity) * 256 / 100;
            for (int x : {-3, 0, 5})
                for (int flags = 0; flags < 4; ++flags) {
                    // The target pixel under source column c of row r has an alpha one below, at
                    // or one above that pixel's weighted alpha.
                    Bitmap start(width + 8, height, 32);
                    for (int r = 0; r < height; ++r)
                        for (int column = 0; column < start.width; ++column) {
                            const int c = (flags & 1) ? width - 1 - (column - x) : column - x;
                            const int sourceRow = (flags & 2) ? height - 1 - r : r;
                            const uint32_t under =
                                c >= 0 && c < width ? source.Pixels32()[sourceRow * width + c] >> 24 : 0;
                            const int alpha = std::clamp(
                                static_cast<int>((under * scale) >> 8) + (r * start.width + column) % 3 - 1,
                                0, 255);
                            start.Pixels32()[r * start.width + column] =
                                static_cast<uint32_t>(alpha) << 24 | (noise.Word() & 0xFFFFFF);
                        }
                    for (const Rect clip :
                         {Rect{0, 0, start.width, height}, Rect{2, 1, start.width - 3, height - 1}}) {
                        Bitmap plain, kind;
                        plain.CopyFrom(start);
                        kind.CopyFrom(start);
                        Renderer renderer;
                        renderer.clip = clip;
                        RunPlain([&] { renderer.BlitImage(&plain, x, 0, &source, opacity, flags); });
                        RunKind([&] { renderer.BlitImage(&kind, x, 0, &source, opacity, flags); });
                        ASSERT_EQ(PixelsOf(kind), PixelsOf(plain))
                            << width << " wide at " << x << ", opacity " << opacity << ", flags " << flags
                            << ", clip from " << clip.left;
                    }
                }
        }
    }
}

// Cells of every factor from 0 to 256 over random pixels, over the whole grid (whose last cell
// the canvas may cut short) and over an area that starts a cell in.
TEST_P(BackgroundVectorTest, TheLightMapGivesThePlainLoopsPixels) {
    testing_support::Noise noise;
    for (int width = 1; width <= 40; ++width) {
        Renderer renderer;
        renderer.cellSize = 4;
        renderer.cellsAcross = (width + 3) / 4;
        renderer.cellsDown = 8 * 257 / renderer.cellsAcross + 1;
        renderer.cellCount = renderer.cellsAcross * renderer.cellsDown;
        renderer.lightBuffer = std::make_unique<LightCell[]>(static_cast<size_t>(renderer.cellCount));
        for (int i = 0; i < renderer.cellCount; ++i) {
            LightCell& cell = renderer.lightBuffer[static_cast<size_t>(i)];
            cell.blue =
                static_cast<int16_t>(testing_support::EveryValueAtEveryLane(static_cast<size_t>(i), 257));
            cell.green = static_cast<int16_t>(noise.Next() % 257);
            cell.red =
                static_cast<int16_t>(testing_support::EveryValueAtEveryLane(static_cast<size_t>(i) * 7, 257));
        }
        Bitmap start(width, renderer.cellsDown * 4, 32);
        for (size_t k = 0; k < static_cast<size_t>(start.width) * start.height; ++k)
            start.Pixels32()[k] = noise.Word();
        const int gridWidth = renderer.cellsAcross * 4;
        for (const Rect area : {Rect{0, 0, gridWidth, start.height}, Rect{4, 4, width, start.height - 4}}) {
            renderer.canvas.CopyFrom(start);
            RunPlain([&] { renderer.ApplyLightMap(&area); });
            const std::vector<uint32_t> plain = PixelsOf(renderer.canvas);
            renderer.canvas.CopyFrom(start);
            RunKind([&] { renderer.ApplyLightMap(&area); });
            ASSERT_EQ(PixelsOf(renderer.canvas), plain) << width << " wide, area from " << area.left;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVectorKind, BackgroundVectorTest,
                         testing::ValuesIn(testing_support::kVectorCpuKinds),
                         testing_support::CpuKindTestName);

}  // namespace
