#pragma once
// The partial redraw: a frame draws the main layer and the item cache again only where the target
// may differ from a whole redraw.
//
// The target keeps last frame's picture. Where only the layer and the cache wrote to it since,
// drawing them again changes nothing (a keyed blit over its own result is that result). So the
// layer is drawn again only in the frame's region: where the target or the cache recorded a change
// since the last frame drawn in part, or everywhere when what they show changed (Base). The items
// not in the cache go straight to the target next; the cache then goes over the region and over
// all that the target recorded since the layer, so that it stays on top of them. The cache's
// changes must be known before the layer: when the items play after it, the layer is drawn whole
// while the cache is on, and the cache over all it holds. Whatever else draws on the target must
// write through its recorded calls (BltFast, Fill, Lock).
//
// A frame calls Prepare (or PlayedLate after the layer), StartLayer, DrawLayer when StartLayer
// allows it, then DrawCache.

#include <cstdint>
#include <functional>

#include "platform/Graphics.h"

class Level;

class PartialRedraw {
  public:
    // What the main layer shows.
    struct Shown {
        const Level* level = nullptr;
        const Surface* surface = nullptr;  // the layer's shown surface, null while it is not built
        uint32_t colorKey = 0;
        uint8_t keyed = 0;
        bool operator==(const Shown&) const = default;
    };

    // The items were played before the layer; `cache` is the item cache that their pass draws
    // after them (null: none).
    void Prepare(Surface* cache);
    bool Prepared() const { return m_prepared; }
    // The items were played after the layer: the cache, if any, goes over all it holds.
    void PlayedLate(Surface* cache);
    // The item cache of this frame's items pass, once they were played (null: none).
    Surface* Cache() const { return m_cache; }

    // Starts drawing the layers; true when the main layer may be drawn in part this frame. Not with
    // parallax, where every layer is drawn whole, nor while the items are still to be played with
    // the cache on.
    bool StartLayer(bool parallax, bool cacheOn);
    // Draws the main layer on `target` through `blit`, in this frame's region; `layerChanged`: the
    // layer's shown surface changed its pixels since last frame. The layer's blit is not recorded
    // on the target; from then on the target and the cache record their changes. The target draws
    // it when later drawing lets it show (Surface::Defer), so `blit` must stay valid until the
    // target is next looked at whole.
    void DrawLayer(Surface* target, const Shown& shown, bool layerChanged,
                   const std::function<void(const host::ChangeList&)>& blit);
    // Has the target draw now what it still owes of the layer: before anything the layer's blit
    // draws from changes (its level, the layer's own surfaces, its position).
    void Settle() const { m_layerOwed.Settle(); }
    // Draws the part `held` of the cache (empty: nothing) through `blit`, in pieces of it, where
    // this frame needs it on `target`, unrecorded, and ends the frame.
    void DrawCache(Surface* target, const Rect& held, const std::function<void(const Rect&)>& blit);

  private:
    // Everything the main layer and the cache put on the target depends on.
    struct Base {
        Surface* target = nullptr;
        int width = 0, height = 0;
        Shown shown;
        Surface* cache = nullptr;
        bool operator==(const Base&) const = default;
    };

    bool m_prepared = false;
    Surface* m_cache = nullptr;
    // The base of the last frame drawn in part, the target this frame's layer was drawn in part on
    // (null: drawn whole), and where.
    Base m_base;
    Surface* m_drawnOn = nullptr;
    host::ChangeList m_region;
    host::Surface::Deferred m_layerOwed;
};
