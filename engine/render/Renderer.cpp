#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animation.h"
#include "engine/scene/Episode.h"
#include "engine/scene/Level.h"
#include "host/Clock.h"
#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"

Renderer TheRenderer;

// The picture decoders below the renderer cap their sides at the largest scene, which they
// cannot see from where they stand.
static_assert(Bitmap::kMaxDecodedSide == Renderer::kMaxSceneSide &&
                  host::CxImage::kMaxJpegSide == Renderer::kMaxSceneSide,
              "the decoders' side cap is the renderer's scene cap");

namespace {

constexpr Variable<Renderer> kVariables[] = {
    {"bMmxEnable", VariableType::Bool, &Renderer::bMmxEnable},
    {"bRenderInvisible", VariableType::Bool, &Renderer::bRenderInvisible},
    {"bRenderLightSources", VariableType::Bool, &Renderer::bRenderLightSources},
    {"bRenderObstaclesMap", VariableType::Bool, &Renderer::bRenderObstaclesMap},
    {"bLogRenderTime", VariableType::Bool, &Renderer::bLogRenderTime},
    {"bRenderSoftwareLightMap", VariableType::Bool, &Renderer::bRenderSoftwareLightMap},
    {"bRenderPoly", VariableType::Bool, &Renderer::bRenderPoly},
};

// Scroll factors of the back layer (1 / 1.1) and of the third layer (1 / 1.05).
constexpr float kBackLayerFactor = 0.9090909f;
constexpr float kThirdLayerFactor = 0.952381f;

float CapSide(float side) {
    if (!(side > 0)) return 0;  // negative, zero or not a number
    return std::min(side, static_cast<float>(Renderer::kMaxSceneSide));
}

}  // namespace

bool TruncateCoordinate(float value, int* out) {
    if (std::isnan(value)) return false;
    const float limited =
        std::clamp(value, -static_cast<float>(kCoordinateLimit), static_cast<float>(kCoordinateLimit));
    *out = static_cast<int>(limited);
    return true;
}

Level* RendererCurrentLevel() {
    return Episodes::Current ? Episodes::Current->GetCurrentLevel() : nullptr;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Animations still alive at exit release their atlases into the default list, not into a
    // renderer that is gone.
    if (&Animations::Surfaces() == &m_atlasSurfaces) Animations::SetSurfaces(nullptr);
    lightBuffer.reset();
    surfaces.ReleaseAll();
}

void Renderer::Describe(std::vector<VariableDecl>& /*list*/) {}

bool Renderer::Access(const std::string& name, std::string* value, bool set) {
    // Without a value text a known name is still known, and nothing is converted.
    if (!value)
        for (const Variable<Renderer>& variable : kVariables)
            if (variable.Name() == name) return true;
    return AccessByTable<VariableHolder>(*this, kVariables, "Renderer", name, value, set);
}

bool Renderer::Init(int width, int height, IniFile& /*settings*/) {
    screenWidth = width;
    screenHeight = height;
    bMmxEnable = 1;
    bRenderObstaclesMap = 0;
    clampCamera = 1;
    mainCellSize = 4;
    backCellSize = 2;
    cellSize = 4;
    // The same service object every time, so installing it again while atlases exist is harmless.
    Animations::SetSurfaces(&m_atlasSurfaces);
    return true;
}

void Renderer::Shutdown() {
    m_redraw.Settle();
    lightBuffer.reset();
    cellsAcross = cellsDown = cellCount = 0;
    Graphics::ReportVideoMemory();
    surfaces.ReleaseAll();
    m_reported.clear();
}

void Renderer::SceneSize(const Level* level, float* width, float* height) {
    *width = level ? CapSide(level->vSize.x) : 0;
    *height = level ? CapSide(level->vSize.y) : 0;
}

bool Renderer::FirstReport(const std::string& key) {
    return m_reported.insert(key).second;
}

void Renderer::OnSceneChanged(Level* level) {
    if (!level) return;
    m_redraw.Settle();
    const uint32_t start = host::Milliseconds();
    for (Layer& layer : layers) layer.dirty = 1;

    cellSize = backCellSize;
    if (level->bUseParallax && Episodes::Current) {
        if (Level* back = Episodes::Current->FindLevel(level->sParallaxName))
            layers[1].Create("Back layer", back, this, false);
    }
    cellSize = mainCellSize;
    layers[0].Create("Main layer", level, this, true);

    Log::Printf("OnSceneChanged time %f\n", static_cast<double>(host::Milliseconds() - start) * 0.001);
    Graphics::ReportVideoMemory();
}

void Renderer::UpdateScroll() {
    if (clampCamera) {
        if (static_cast<float>(canvas.width) < static_cast<float>(screenWidth) + cameraX)
            cameraX = static_cast<float>(canvas.width - screenWidth);
        if (static_cast<float>(canvas.height) < static_cast<float>(screenHeight) + cameraY)
            cameraY = static_cast<float>(canvas.height - screenHeight);
        if (cameraX < 0) cameraX = 0;
        if (cameraY < 0) cameraY = 0;
    }
    scrollX = cameraX;
    scrollY = cameraY;
    const float factors[3] = {1.0f, kBackLayerFactor, kThirdLayerFactor};
    for (int i = 0; i < 3; ++i) {
        int x = 0, y = 0;
        TruncateCoordinate(scrollX * factors[i], &x);
        TruncateCoordinate(scrollY * factors[i], &y);
        layers[i].x = x;
        layers[i].y = y;
    }
}

void Renderer::DrawLayers(Surface* target) {
    m_redraw.Settle();
    UpdateScroll();
    const Rect view{0, 0, screenWidth, screenHeight};
    // Without a current level there is no parallax to draw; the main layer keeps its last build.
    Level* level = RendererCurrentLevel();
    const bool parallax = level && level->bUseParallax;
    const bool inPart = m_redraw.StartLayer(parallax, useItemCache != 0);
    if (!target) return;
    if (!inPart) {
        if (parallax) {
            layers[1].Draw(target, &view);
            layers[2].Draw(target, &view);
        }
        layers[0].Draw(target, &view);
        return;
    }
    Layer& main = layers[0];
    const bool layerChanged = main.Refresh(&view);
    const PartialRedraw::Shown shown{level, main.Shown(), main.IsBuilt() ? main.image.colorKey : 0,
                                     main.keyed};
    m_redraw.DrawLayer(target, shown, layerChanged,
                       [&main, target](const host::ChangeList& region) { main.Blit(target, &region); });
}

bool Layer::Create(const char* name, Level* newScene, Renderer* newOwner, bool isKeyed) {
    keyed = isKeyed ? 1 : 0;
    owner = newOwner;
    surfaces.ReleaseAll();
    image.Free();
    scene = nullptr;

    char surfaceName[256];
    for (int i = 0; i < 2; ++i) {
        std::snprintf(surfaceName, sizeof surfaceName, "%s #%d", name, i + 1);
        surfaceNames[i] = surfaceName;
        if (!surfaces.Create(surfaceName, owner->screenWidth, owner->screenHeight,
                             host::kCapsOffscreenPlain)) {
            Log::Printf("Can't create layer surface\n");
            surfaces.ReleaseAll();
            return false;
        }
    }
    x = y = previousX = previousY = 0;
    dirty = 1;
    scene = newScene;

    owner->RebuildLightMap(scene, nullptr);
    owner->RenderBackground(scene, nullptr);

    // The display is always 32-bit here, so the layer image is too.
    const Bitmap& canvas = owner->canvas;
    if (!image.Create(canvas.width, canvas.height, 32) || image.IsEmpty()) {
        image.Free();
        return false;
    }
    image.ColorKeyFromAlpha(canvas, 128);
    const int64_t kilobytes = static_cast<int64_t>(image.width) * image.height * image.bpp / 8192;
    Log::Printf("Layer memory size:  %dK\n", static_cast<int>(kilobytes));
    return true;
}

Surface* Layer::Shown() {
    if (!IsBuilt()) return nullptr;
    return surfaces.Find(surfaceNames[0].c_str(), nullptr);
}

bool Layer::Refresh(const Rect* view) {
    if (!IsBuilt() || !view) return false;
    Surface* shown = surfaces.Find(surfaceNames[0].c_str(), nullptr);
    Surface* spare = surfaces.Find(surfaceNames[1].c_str(), nullptr);
    if (!shown || !spare) return false;
    const int w = view->right - view->left;
    const int h = view->bottom - view->top;

    bool changed = false;
    if (dirty) {
        // A scene smaller than the view leaves part of the surface uncovered: keyed, that part
        // is transparent; opaque, it stays black.
        shown->Fill(keyed ? (image.colorKey & 0x00FFFFFF) : 0);
        const Rect part{x, y, std::min(x + w, image.width), std::min(y + h, image.height)};
        owner->CopyImageRectToSurface(&image, &part, shown, 0, 0, false);
        dirty = 0;
        changed = true;
    } else if (x != previousX || y != previousY) {
        const int dx = x - previousX;
        const int dy = y - previousY;
        // What stays in view moves into the spare surface; the exposed strips come from the image.
        spare->Fill(keyed ? (image.colorKey & 0x00FFFFFF) : 0);
        const Rect stay{std::max(dx, 0), std::max(dy, 0), std::min(dx + w, w), std::min(dy + h, h)};
        if (stay.right > stay.left && stay.bottom > stay.top)
            owner->DrawSurface(spare, std::max(-dx, 0), std::max(-dy, 0), shown, &stay, 0);
        if (dx > 0) {
            const Rect strip{x + w - dx, y, x + w, y + h};
            owner->CopyImageRectToSurface(&image, &strip, spare, w - dx, 0, false);
        } else if (dx < 0) {
            const Rect strip{x, y, x - dx, y + h};
            owner->CopyImageRectToSurface(&image, &strip, spare, 0, 0, false);
        }
        if (dy > 0) {
            const Rect strip{x, y + h - dy, x + w, y + h};
            owner->CopyImageRectToSurface(&image, &strip, spare, 0, h - dy, false);
        } else if (dy < 0) {
            const Rect strip{x, y, x + w, y - dy};
            owner->CopyImageRectToSurface(&image, &strip, spare, 0, 0, false);
        }
        std::swap(surfaceNames[0], surfaceNames[1]);
        changed = true;
    }
    previousX = x;
    previousY = y;
    return changed;
}

void Layer::Blit(Surface* target, const host::ChangeList* region) {
    Surface* shown = Shown();
    if (!shown || !target || !surfaces.Find(surfaceNames[1].c_str(), nullptr)) return;
    if (keyed) Graphics::SetColorKey(shown, image.colorKey);
    if (!region) {
        owner->DrawSurface(target, 0, 0, shown, nullptr, keyed ? 1 : 0);
        return;
    }
    // The shown surface lies at 0, 0: a part of the target is the same part of the surface.
    const Rect whole{0, 0, shown->Width(), shown->Height()};
    for (const Rect& part : *region) {
        const Rect source = host::Intersection(part, whole);
        if (source.right > source.left && source.bottom > source.top)
            owner->DrawSurface(target, source.left, source.top, shown, &source, keyed ? 1 : 0);
    }
}

void Layer::Draw(Surface* target, const Rect* view) {
    if (!target || !view) return;
    Refresh(view);
    Blit(target, nullptr);
}
