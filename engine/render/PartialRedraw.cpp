#include "engine/render/PartialRedraw.h"

void PartialRedraw::Prepare(Surface* cache) {
    m_prepared = true;
    m_cache = cache;
}

void PartialRedraw::PlayedLate(Surface* cache) {
    m_cache = cache;
    m_drawnOn = nullptr;
}

bool PartialRedraw::StartLayer(bool parallax, bool cacheOn) {
    m_drawnOn = nullptr;
    // Played later, the items change the cache only after the layer is drawn.
    return !parallax && (m_prepared || !cacheOn);
}

void PartialRedraw::DrawLayer(Surface* target, const Shown& shown, bool layerChanged,
                              const std::function<void(const host::ChangeList&)>& blit) {
    const Base base{target, target->Width(), target->Height(), shown, m_cache};
    // What nobody recorded may have changed anywhere.
    const bool everywhere = layerChanged || !(base == m_base) || !target->RecordsChanges() ||
                            (m_cache && !m_cache->RecordsChanges());
    m_region.Clear();
    if (!everywhere) {
        m_region.Add(target->Changes());
        // The cache lies at 0, 0 on the target.
        if (m_cache) m_region.Add(m_cache->Changes());
    }
    // Most of the target in pieces costs more than all of it in whole rows.
    const Rect whole{0, 0, target->Width(), target->Height()};
    if (everywhere || m_region.Area() * 2 > int64_t{whole.right} * whole.bottom) {
        m_region.Clear();
        m_region.Add(whole);
    }
    target->ClearChanges();
    if (m_cache) {
        m_cache->ClearChanges();
        m_cache->RecordChanges(true);
    }
    // Drawn as what comes later lets it show (see Surface::Defer): under opaque copies not at all.
    m_layerOwed = target->Defer(m_region, [target, blit](const Rect& part) {
        const bool recording = target->RecordsChanges();
        target->RecordChanges(false);
        host::ChangeList one;
        one.Add(part);
        blit(one);
        target->RecordChanges(recording);
    });
    target->RecordChanges(true);
    m_base = base;
    m_drawnOn = target;
}

void PartialRedraw::DrawCache(Surface* target, const Rect& held,
                              const std::function<void(const Rect&)>& blit) {
    m_prepared = false;
    m_cache = nullptr;
    if (held.left >= held.right) return;
    if (target != m_drawnOn || !target) {
        blit(held);
        return;
    }
    // Where the layer was drawn again, and where the items not in the cache or anything else drew
    // since; everywhere else the target still shows the cache from before.
    host::ChangeList region = m_region;
    region.Add(target->Changes());
    target->RecordChanges(false);
    for (const Rect& part : region) {
        const Rect piece = host::Intersection(part, held);
        if (piece.right > piece.left && piece.bottom > piece.top) blit(piece);
    }
    target->RecordChanges(true);
}
