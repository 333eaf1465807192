#pragma once
// The renderer: the engine's drawing module, one static object TheRenderer.
//
// A scene is drawn in two parts. The static part of a level (its background picture, elements,
// lights and polygons) is rendered in software once per scene change into the 32-bit canvas, lit
// by a coarse light map (BackgroundRenderer.cpp, LightMap.cpp), converted into a layer image in
// the display's depth and kept in two screen-sized surfaces of the layer; a frame
// then costs one blit per layer. Layer 0, the main layer, is drawn with the source colour key so
// that whatever lies behind shows through its transparent pixels; layer 1, the back layer, is
// built from the level named by the main level's parallax name and drawn opaque behind it.
// Layer 2 is drawn with parallax but never built; layer 3 is spare.
//
// The moving part (the level's items) is drawn every frame on top, from sprite sheets and
// animation atlases kept in the renderer's named surface list, optionally through the item cache
// surface (ItemRenderer.cpp, SpriteSheets.cpp). Every surface of that list is
// released together before a display switch or re-activation and made again on its next request.
//
// Scene sizes come from the episode file: they are capped (kMaxSceneSide) before the canvas, the
// layers or the light buffer are sized from them.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationSurfaces.h"
#include "engine/render/PartialRedraw.h"
#include "engine/scene/Variables.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/SurfaceList.h"

class IniFile;
class Item;
class Level;
class Object;
class Renderer;

// One cell of the light map: the light reaching it per channel, in pixel byte order. 256 would
// be full brightness; after a rebuild every sum lies in 0 to 255.
struct LightCell {
    int16_t blue = 0;
    int16_t green = 0;
    int16_t red = 0;
};

struct Layer {
    // Builds the layer from the scene through its owner's canvas; false when a surface cannot be
    // made (the layer then stays unbuilt and draws nothing).
    bool Create(const char* name, Level* scene, Renderer* owner, bool keyed);
    // Refreshes the shown surface as needed and blits it to the target at 0, 0.
    void Draw(Surface* target, const Rect* view);
    // The two steps of Draw: bringing the shown surface up to date with the layer's position
    // (true when its pixels changed), and the blit, of the parts in `region` only when given.
    bool Refresh(const Rect* view);
    void Blit(Surface* target, const host::ChangeList* region);
    // The surface shown, null while the layer is not built.
    Surface* Shown();
    bool IsBuilt() const { return owner && !image.IsEmpty() && image.width > 0 && image.height > 0; }

    Renderer* owner = nullptr;
    Bitmap image;  // the pre-rendered layer; keyed pixels hold the image's colour key
    Level* scene = nullptr;
    std::string surfaceNames[2];  // [0] names the surface that is shown
    int x = 0, y = 0;
    int previousX = 0, previousY = 0;
    uint8_t dirty = 0;
    uint8_t keyed = 0;
    SurfaceList surfaces;
};

class Renderer : public VariableHolder {
  public:
    // Scene sides are capped to this many pixels; a side that is negative or not a number is 0.
    static constexpr int kMaxSceneSide = 4096;
    // The item cache surface and the width a sprite sheet row may have: fixed numbers.
    static constexpr int kItemCacheWidth = 800;
    static constexpr int kItemCacheHeight = 600;
    static constexpr int kSheetWidth = 800;
    // The T key: while held, no item is drawn.
    static constexpr int kKeyHideItems = 0x14;

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer lists no variables.
    void Describe(std::vector<VariableDecl>& list) override;
    // The seven drawing flags, as booleans; any other name is logged and refused.
    bool Access(const std::string& name, std::string* value, bool set) override;

    // Set-up and shutdown (settings is accepted and not read).
    bool Init(int width, int height, IniFile& settings);
    void Shutdown();

    // Scene change and the layers. DrawLayers draws the main layer again only where the target may
    // differ from a whole redraw (PartialRedraw.h).
    void OnSceneChanged(Level* level);
    void DrawLayers(Surface* target);
    void UpdateScroll();

    // Background pre-rendering (BackgroundRenderer.cpp).
    void RenderBackground(Level* level, const Rect* area);
    void ResizeCanvas(Level* level);
    void BlitImage(Bitmap* dst, int x, int y, const Bitmap* src, int opacity, int flags);
    void DrawLine(Bitmap* dst, int x0, int y0, int x1, int y1, uint32_t pixel);
    // The outlines of the polygons of `level` (null: the current level).
    void DrawPolygons(Bitmap* dst, Level* level = nullptr);

    // The light map (LightMap.cpp).
    void RebuildLightMap(Level* level, const Rect* area);
    bool AllocLightBuffer(Level* level);
    void AddLights(Level* level, std::vector<Object*> lights, LightCell* cells, bool shadows,
                   const Rect* area);
    void BlurLightMap(LightCell* cells);
    void ApplyLightMap(const Rect* area);

    // Items and the cursor (ItemRenderer.cpp). PrepareItems runs the items pass up to the
    // drawing: it plays every item's animation and brings the item cache up to date; DrawItems
    // then draws the items that are not in the cache and the cache onto the target. DrawItems
    // without PrepareItems before it does both.
    void PrepareItems();
    void DrawItems(Surface* target);
    void DrawCursor(Surface* target);

    // Blits and the named surfaces (RendererSurfaces.cpp).
    int32_t DrawSurface(Surface* target, int x, int y, Surface* source, const Rect* sourceRect, int flags);
    static void ClipBlitRect(Rect* sourceRect, int* x, int* y, Surface* target);
    Surface* FindSurface(const char* name, Rect* rect);
    Surface* CreateSurface(const char* name, int width, int height);
    void ReleaseSurface(Surface** surface);
    void ReleaseAllSurfaces();
    bool CopyImageRectToSurface(Bitmap* image, const Rect* sourceRect, Surface* surface, int x, int y,
                                bool keyed);
    bool CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y, bool keyed, int width = 0,
                            int height = 0);
    bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect* rect);

    // A level's vSize capped as the renderer uses it: each side in 0 to kMaxSceneSide.
    static void SceneSize(const Level* level, float* width, float* height);

    int screenWidth = 0;
    int screenHeight = 0;
    Layer layers[4];
    float cameraX = 0, cameraY = 0;
    float scrollX = 0, scrollY = 0;
    Bitmap canvas;
    SurfaceList surfaces;
    Rect clip;
    uint8_t useItemCache = 0;
    uint8_t itemCacheDirty = 1;
    uint8_t bMmxEnable = 0;
    uint8_t bRenderInvisible = 0;
    uint8_t bRenderLightSources = 0;
    uint8_t bRenderObstaclesMap = 0;
    uint8_t bLogRenderTime = 0;
    uint8_t bRenderSoftwareLightMap = 0;
    uint8_t bRenderPoly = 0;
    uint8_t clampCamera = 0;
    std::unique_ptr<LightCell[]> lightBuffer;
    int mainCellSize = 0;
    int backCellSize = 0;
    int cellSize = 0;
    int cellsAcross = 0;
    int cellsDown = 0;
    int cellCount = 0;

  private:
    friend Surface* GetAniGifSurface(const char* name);

    // The atlases of the sprite animations live in this renderer's surface list.
    class AtlasSurfaces : public AnimationSurfaces {
      public:
        explicit AtlasSurfaces(Renderer& owner) : m_owner(owner) {}
        Surface* CreateSurface(const char* name, int width, int height) override;
        Surface* FindSurface(const char* name) override;
        void ReleaseSurface(Surface** surface) override;
        bool CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y, bool keyed) override;
        int ScreenWidth() override;

      private:
        Renderer& m_owner;
    };

    // Logs a failure once per key for the life of the renderer's surfaces.
    bool FirstReport(const std::string& key);

    AtlasSurfaces m_atlasSurfaces{*this};
    // The cache-cleared mark of the items pass.
    uint8_t m_cacheCleared = 0;
    // The part of the item cache that items were drawn into since it was last cleared, and the
    // cache it belongs to: everything outside it is still 0, so the cache's keyed blit onto the
    // target leaves it out. An empty rectangle: nothing drawn yet.
    Surface* m_cacheOf = nullptr;
    Rect m_cacheHeld;
    // The items of the pass in draw order.
    std::vector<Item*> m_drawList;
    // The items pass up to the drawing, by the scroll as it stands: what PrepareItems does after
    // bringing the scroll up to date, and what DrawItems does when nothing prepared the items. It
    // gives the cache to draw after the items drawn straight (null: none).
    Surface* PlayItems();
    // The items that this pass draws straight to the target, in order.
    struct DirectItem {
        Surface* surface;
        int x, y;
        Rect rect;
    };
    std::vector<DirectItem> m_directItems;
    PartialRedraw m_redraw;
    // Failures already logged ("sheet:kursor", "element:Element.rock", ...); forgotten when the
    // surfaces are released, so a failure after a display switch is reported again.
    std::set<std::string> m_reported;
};

extern Renderer TheRenderer;

// The keyed sprite sheet of the "AniGifs" object of that name, made on first use; null when the
// object has no usable frames (logged once).
Surface* GetAniGifSurface(const char* name);

// Rectangles are {left, top, right, bottom} with right and bottom exclusive.
bool RectsOverlap(const Rect* a, const Rect* b);
bool RectInside(const Rect* a, const Rect* b);

// A float position or size truncated toward zero into an int, within +-kCoordinateLimit; false
// for a value that is not a number.
inline constexpr int kCoordinateLimit = 1 << 24;
bool TruncateCoordinate(float value, int* out);

// The current level of the current episode, or null.
Level* RendererCurrentLevel();
