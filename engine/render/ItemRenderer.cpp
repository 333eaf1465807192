// The items pass: every frame the current level's items are drawn in ascending drawOrder (equal
// keys keep their list order), each as its animation's current frame from the frame's sheet,
// with its pivot at its world position minus the scroll.
//
// With the item cache on, an item that did not change since the last frame (same sheet, same
// position, same source rectangle) is drawn once into the screen-sized cache surface "itemCash"
// and is from then on shown only through the one keyed blit of the cache at the end of the pass;
// an item that changed is erased from the cache and drawn straight to the target. The cache's
// colour key is 0, so whatever was never drawn into it is transparent.
#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/library/Library.h"
#include "engine/library/ZktItem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

constexpr const char* kItemCacheName = "itemCash";

// The item's description from the Item library, read when its type is new to it.
void ReadDescription(Item& item) {
    if (item.described && item.describedType == item.sType) return;
    ZKT_ITEM description;
    Libraries::AccessObjectDataByPath(false, item.sType, &description, nullptr);
    item.described = true;
    item.describedType = item.sType;
    item.describedAnimation = std::move(description.sAnimation);
    item.describedAction = std::move(description.sActionOnIdle);
}

// The two calls into the animation player.
void PlayItemAnimation(const Item& item, AnimationState& state) {
    Animations::Play(item.describedAnimation.c_str(), item.describedAction.c_str(), state);
}

bool GetItemFrame(AnimationState& state, Surface** surface, Rect* rect) {
    return Animations::GetFrame(state, surface, rect);
}

bool SameRect(const int32_t cached[4], const Rect& rect) {
    return cached[0] == rect.left && cached[1] == rect.top && cached[2] == rect.right &&
           cached[3] == rect.bottom;
}

// Widens `held` to the part of the cache that a blit of `rect` at (x, y) reaches.
void Hold(Rect* held, const Surface& cache, int x, int y, const Rect& rect) {
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + rect.right - rect.left, cache.Width());
    const int64_t bottom = std::min<int64_t>(int64_t{y} + rect.bottom - rect.top, cache.Height());
    if (left >= right || top >= bottom) return;
    if (held->left >= held->right) {
        *held = Rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                     static_cast<int32_t>(bottom)};
        return;
    }
    held->left = std::min<int32_t>(held->left, static_cast<int32_t>(left));
    held->top = std::min<int32_t>(held->top, static_cast<int32_t>(top));
    held->right = std::max<int32_t>(held->right, static_cast<int32_t>(right));
    held->bottom = std::max<int32_t>(held->bottom, static_cast<int32_t>(bottom));
}

// Sets a rectangle of the cache to 0 (transparent), cut to the cache.
void EraseFromCache(Surface* cache, int x, int y, int width, int height) {
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, cache->Width());
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, cache->Height());
    for (int64_t row = top; row < bottom; ++row)
        std::fill(cache->Row(static_cast<int>(row)) + left,
                  cache->Row(static_cast<int>(row)) + std::max(left, right), 0u);
    cache->NoteChange(Rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                           static_cast<int32_t>(bottom)});
}

}  // namespace

void Renderer::PrepareItems() {
    // Items are placed by the scroll that the layers are drawn with this frame.
    UpdateScroll();
    m_redraw.Prepare(PlayItems());
}

Surface* Renderer::PlayItems() {
    m_directItems.clear();
    if (Input::KeyDown[kKeyHideItems] & 0x80) return nullptr;

    Surface* cache = nullptr;
    if (useItemCache) {
        cache = FindSurface(kItemCacheName, nullptr);
        if (!cache) {
            cache = CreateSurface(kItemCacheName, kItemCacheWidth, kItemCacheHeight);
            itemCacheDirty = 1;
        }
        if (cache && itemCacheDirty) {
            // The whole surface, whatever its pitch.
            cache->Fill(0);
            Graphics::SetColorKey(cache, 0);
            itemCacheDirty = 0;
            m_cacheCleared = 1;
            m_cacheOf = cache;
            m_cacheHeld = Rect{};
        }
        // A cache this pass did not clear may hold anything anywhere.
        if (cache && cache != m_cacheOf) {
            m_cacheOf = cache;
            m_cacheHeld = Rect{0, 0, cache->Width(), cache->Height()};
        }
    }

    Level* level = RendererCurrentLevel();
    if (!level) return nullptr;

    // The list is kept from frame to frame for its storage; the order rarely changes, and an
    // ordered list needs no sort.
    std::vector<Item*>& items = m_drawList;
    items.clear();
    for (Object* object : level->items)
        if (auto* item = dynamic_cast<Item*>(object)) items.push_back(item);
    const auto byDrawOrder = [](const Item* a, const Item* b) { return a->drawOrder < b->drawOrder; };
    if (!std::is_sorted(items.begin(), items.end(), byDrawOrder))
        std::stable_sort(items.begin(), items.end(), byDrawOrder);

    for (Item* item : items) {
        if (!bRenderInvisible && (!item->bActive || !item->bVisible)) continue;
        ReadDescription(*item);
        PlayItemAnimation(*item, item->animState);
        item->pivot = Vector2(item->animState.pivotX, item->animState.pivotY);
        const Vector2 world = item->GetWorldPosition();
        const float x = world.x - item->pivot.x - scrollX;
        const float y = world.y - item->pivot.y - scrollY;

        Surface* surface = nullptr;
        Rect rect;
        GetItemFrame(item->animState, &surface, &rect);
        int ix = 0, iy = 0;
        const bool placed = TruncateCoordinate(x, &ix) && TruncateCoordinate(y, &iy);
        if (!surface) {
            if (FirstReport("item:" + item->sType))
                Log::Printf("Renderer::DrawItems( %s ). No frame\n", item->sType.c_str());
        } else if (placed) {
            if (!cache) {
                m_directItems.push_back(DirectItem{surface, ix, iy, rect});
            } else {
                const bool unchanged = surface == item->cacheSurface && x == item->cachePosition.x &&
                                       y == item->cachePosition.y && SameRect(item->cacheSource, rect);
                if (unchanged) {
                    if (!item->cached || m_cacheCleared) {
                        DrawSurface(cache, ix, iy, surface, &rect, 1);
                        Hold(&m_cacheHeld, *cache, ix, iy, rect);
                        item->cached = 1;
                    }
                } else {
                    if (item->cached) {
                        // The old image goes, at its old place and with its old size.
                        int oldX = 0, oldY = 0;
                        TruncateCoordinate(item->cachePosition.x, &oldX);
                        TruncateCoordinate(item->cachePosition.y, &oldY);
                        const int64_t oldWidth =
                            static_cast<int64_t>(item->cacheSource[2]) - item->cacheSource[0];
                        const int64_t oldHeight =
                            static_cast<int64_t>(item->cacheSource[3]) - item->cacheSource[1];
                        EraseFromCache(cache, oldX, oldY,
                                       static_cast<int>(std::clamp<int64_t>(oldWidth, 0, kItemCacheWidth)),
                                       static_cast<int>(std::clamp<int64_t>(oldHeight, 0, kItemCacheHeight)));
                        item->cached = 0;
                    }
                    m_directItems.push_back(DirectItem{surface, ix, iy, rect});
                }
            }
        }
        item->cacheSurface = surface;
        item->cachePosition = Vector2(x, y);
        item->cacheSource[0] = rect.left;
        item->cacheSource[1] = rect.top;
        item->cacheSource[2] = rect.right;
        item->cacheSource[3] = rect.bottom;
    }
    m_cacheCleared = 0;
    return cache;
}

void Renderer::DrawItems(Surface* target) {
    // By the scroll the layers were drawn with.
    if (!m_redraw.Prepared()) m_redraw.PlayedLate(PlayItems());
    for (const DirectItem& item : m_directItems) {
        Rect rect = item.rect;
        DrawSurface(target, item.x, item.y, item.surface, &rect, 1);
    }
    m_directItems.clear();

    Surface* cache = m_redraw.Cache();
    const bool drawn = cache && useItemCache;
    m_redraw.DrawCache(target, drawn ? m_cacheHeld : Rect{},
                       [&](const Rect& part) { DrawSurface(target, part.left, part.top, cache, &part, 1); });
}

void Renderer::DrawCursor(Surface* target) {
    if (!Graphics::Fullscreen) return;
    Surface* sheet = GetAniGifSurface("kursor");
    if (!sheet) return;
    int x = 0, y = 0;
    Input::GetMousePosition(&x, &y);
    DrawSurface(target, x, y, sheet, nullptr, 1);
}
