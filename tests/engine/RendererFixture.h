#pragma once
// The renderer on the null display, with object libraries written into a temporary folder and
// one episode whose levels the test fills.

#include <gtest/gtest.h>

#include <string>

#include "LibraryFixture.h"
#include "engine/anim/Animation.h"
#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Element.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "engine/scene/Light.h"
#include "host/null/ManualClock.h"
#include "host/null/NullWindow.h"
#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/Input.h"

namespace renderer_fixture {

// 0xAARRGGBB pixels.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class RendererTest : public library_fixture::LibraryTree {
  protected:
    void SetUp() override {
        LibraryTree::SetUp();
        ASSERT_TRUE(Graphics::Init(800, 600, 32, 0, &m_window));
        Input::ResetForTest();
        ResetRenderer();
        TheRenderer.Init(800, 600, Settings);
        m_episode.Create(4, 1, "test.eed");
    }
    void TearDown() override {
        Animations::Shutdown();
        ResetRenderer();
        Episodes::Current = nullptr;
        m_episode.DeleteLevels();
        Graphics::Shutdown();
        Input::ResetForTest();
        LibraryTree::TearDown();
    }

    static void ResetRenderer() {
        Renderer& r = TheRenderer;
        r.Shutdown();
        for (Layer& layer : r.layers) {
            layer.surfaces.ReleaseAll();
            layer.image.Free();
            layer.owner = nullptr;
            layer.scene = nullptr;
        }
        r.useItemCache = 0;
        r.itemCacheDirty = 1;
        r.bRenderInvisible = r.bRenderLightSources = r.bRenderPoly = 0;
        r.bRenderSoftwareLightMap = r.bLogRenderTime = 0;
        r.cameraX = r.cameraY = 0;
    }

    // Writes the five library.ini files (an empty one for each not given) and reads them.
    void Libraries(const std::string& element, const std::string& background, const std::string& aniGifs = "",
                   const std::string& item = "") {
        Put("Element", "library.ini", element.empty() ? "[data]\n" : element);
        Put("Background", "library.ini", background.empty() ? "[data]\n" : background);
        Put("Light", "library.ini", "[data]\n");
        Put("AniGifs", "library.ini", aniGifs.empty() ? "[data]\n" : aniGifs);
        Put("Item", "library.ini", item.empty() ? "[data]\n" : item);
        ASSERT_TRUE(Libraries::Init(""));
    }

    // Level `column` of the episode, named and sized.
    Level* MakeLevel(int column, const std::string& name, float width, float height) {
        Level* level = m_episode.GetOrCreateLevel(column, 0);
        level->sName = name;
        level->vSize = Vector2(width, height);
        return level;
    }
    void MakeCurrent(Level* level) { m_episode.SelectLevel(level->sName); }

    static Element* AddElement(Level* level, const std::string& type, float x, float y, float w, float h) {
        auto* element = new Element;
        element->sType = type;
        element->vPosition = Vector2(x, y);
        element->vSize = Vector2(w, h);
        level->elements.push_back(element);
        return element;
    }

    static uint32_t Screen(int x, int y) { return Graphics::BackBuffer->Row(y)[x] & 0x00FFFFFF; }
    static uint32_t Canvas(int x, int y) { return library_fixture::PixelAt(TheRenderer.canvas, x, y); }

    host::null::NullWindow m_window;
    Episode m_episode;
};

}  // namespace renderer_fixture
