// Background pre-rendering: the static content of one level drawn in software into the
// renderer's 32-bit canvas once per layer build. The background picture is tiled from the
// top-left corner, then the elements are drawn in list order with their opacity and mirroring,
// then the light map is multiplied in. Drawing never blends: a source pixel either replaces the
// canvas colour (when its weighted alpha is above 128) or leaves it, and the canvas alpha keeps
// the strongest coverage seen, which later decides the layer's transparent pixels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Element.h"
#include "engine/scene/Level.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"
#include "host/Clock.h"
#include "host/Cpu.h"
#include "platform/Log.h"

namespace {

bool PointInside(int64_t x, int64_t y, const Rect& r) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool CornerInside(const Rect& a, const Rect& b) {
    return PointInside(a.left, a.top, b) || PointInside(a.right, a.top, b) ||
           PointInside(a.left, a.bottom, b) || PointInside(a.right, a.bottom, b);
}

// The rectangle of a scene object from its top-left corner and size; false when a coordinate is
// not a number.
bool ObjectRect(float left, float top, const Vector2& size, Rect* rect) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!TruncateCoordinate(left, &l) || !TruncateCoordinate(top, &t) ||
        !TruncateCoordinate(left + size.x, &r) || !TruncateCoordinate(top + size.y, &b))
        return false;
    *rect = Rect{l, t, r, b};
    return true;
}

// Line end points are kept within this distance of the canvas so that a wild vertex cannot make
// a line of billions of pixels.
constexpr int kLineLimit = 65536;

int LineCoordinate(float value) {
    int v = 0;
    TruncateCoordinate(value, &v);
    return std::clamp(v, -kLineLimit, kLineLimit);
}

}  // namespace

bool RectsOverlap(const Rect* a, const Rect* b) {
    if (CornerInside(*a, *b) || CornerInside(*b, *a)) return true;
    // Two rectangles that cross like a plus sign hold no corner of each other and still overlap.
    return a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom;
}

bool RectInside(const Rect* a, const Rect* b) {
    return b->left <= a->left && a->left < b->right && b->left <= a->right && a->right < b->right &&
           b->top <= a->top && a->top < b->bottom && b->top <= a->bottom && a->bottom < b->bottom;
}

void Renderer::ResizeCanvas(Level* level) {
    float width = 0, height = 0;
    SceneSize(level, &width, &height);
    if (level && (width != level->vSize.x || height != level->vSize.y) && FirstReport("size:" + level->sName))
        Log::Printf("Renderer::ResizeCanvas( %s ). Scene size %f x %f capped\n", level->sName.c_str(),
                    static_cast<double>(level->vSize.x), static_cast<double>(level->vSize.y));
    if (canvas.bpp == 32 && static_cast<float>(canvas.width) == width &&
        static_cast<float>(canvas.height) == height)
        return;
    canvas.Create(static_cast<int>(width), static_cast<int>(height), 32);
    // A fresh canvas holds nothing covered: black with alpha 0 until drawn.
    canvas.Clear();
}

void Renderer::BlitImage(Bitmap* dst, int x, int y, const Bitmap* src, int opacity, int flags) {
    if (!dst || !src || dst->bpp != 32 || src->bpp != 32 || dst->IsEmpty() || src->IsEmpty()) return;
    const int64_t scale = std::clamp<int64_t>(static_cast<int64_t>(opacity) * 256 / 100, 0, 256);
    const int64_t clipLeft = std::max<int64_t>(clip.left, 0), clipTop = std::max<int64_t>(clip.top, 0);
    const int64_t clipRight = std::min<int64_t>(clip.right, dst->width);
    const int64_t clipBottom = std::min<int64_t>(clip.bottom, dst->height);
    const int64_t w = src->width, h = src->height;
    const int64_t first = std::max<int64_t>(x, clipLeft), last = std::min<int64_t>(x + w, clipRight);
    if (last <= first) return;
    const uint32_t* source = src->Pixels32();
    uint32_t* target = dst->Pixels32();
    // Four pixels at once where the source runs forward.
    [[maybe_unused]] const bool fourAtOnce = !(flags & 1) && host::VectorKind() >= host::CpuKind::Sse2;
    for (int64_t i = 0; i < h; ++i) {
        const int64_t row = y + i;
        if (row < clipTop) continue;
        if (row >= clipBottom) break;
        const uint32_t* in = source + ((flags & 2) ? h - 1 - i : i) * w;
        uint32_t* out = target + row * dst->width;
        int64_t column = first;
#if MORVESSA_X86_VECTORS
        // The weighted alpha fits a 16-bit lane (255 x 256), both compares are of values below
        // 2^16.
        if (fourAtOnce) {
            const __m128i factor = _mm_set1_epi32(static_cast<int>(scale));
            const __m128i half = _mm_set1_epi32(128);
            const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
            for (; column + 4 <= last; column += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (column - x)));
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + column));
                const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(p, 24), factor), 8);
                const __m128i covers = _mm_cmpgt_epi32(a, half);
                const __m128i painted = _mm_or_si128(_mm_andnot_si128(colour, d), _mm_and_si128(p, colour));
                const __m128i d1 = _mm_or_si128(_mm_and_si128(covers, painted), _mm_andnot_si128(covers, d));
                const __m128i stronger = _mm_cmpgt_epi32(a, _mm_srli_epi32(d1, 24));
                const __m128i raised = _mm_or_si128(_mm_and_si128(d1, colour), _mm_slli_epi32(a, 24));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(out + column),
                    _mm_or_si128(_mm_and_si128(stronger, raised), _mm_andnot_si128(stronger, d1)));
            }
        }
#endif
        for (; column < last; ++column) {
            const int64_t offset = column - x;
            const uint32_t p = in[(flags & 1) ? w - 1 - offset : offset];
            const uint32_t a = static_cast<uint32_t>(((p >> 24) * scale) >> 8);
            uint32_t d = out[column];
            if (a > 128) d = (d & 0xFF000000) | (p & 0x00FFFFFF);
            if (a > (d >> 24)) d = (d & 0x00FFFFFF) | (a << 24);
            out[column] = d;
        }
    }
}

void Renderer::DrawLine(Bitmap* dst, int x0, int y0, int x1, int y1, uint32_t pixel) {
    if (!dst || dst->bpp != 32 || dst->IsEmpty()) return;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0), dy = static_cast<int64_t>(y1) - y0;
    const int stepX = x0 < x1 ? 1 : -1;
    int64_t x = x0, y = y0;
    auto plot = [&] {
        if (x >= 0 && x < dst->width && y >= 0 && y < dst->height)
            dst->Pixels32()[y * dst->width + x] = pixel;
    };
    if (dx >= dy) {
        int64_t error = dx / 2;
        for (int64_t i = 0; i <= dx; ++i) {
            plot();
            x += stepX;
            error -= dy;
            if (error < 0) {
                ++y;
                error += dx;
            }
        }
    } else {
        int64_t error = dy / 2;
        for (int64_t i = 0; i <= dy; ++i) {
            plot();
            ++y;
            error -= dx;
            if (error < 0) {
                x += stepX;
                error += dy;
            }
        }
    }
}

void Renderer::DrawPolygons(Bitmap* dst, Level* level) {
    if (!level) level = RendererCurrentLevel();
    if (!level) return;
    std::vector<Vector2> points;
    for (Object* object : level->polygons) {
        auto* polygon = dynamic_cast<Polygon*>(object);
        if (!polygon) continue;
        points.clear();
        if (polygon->GetVertexPositions(points, true) == 0) continue;
        if (polygon->bClosed) points.push_back(points.front());
        const uint32_t c = static_cast<uint32_t>(polygon->cColor);
        const uint32_t pixel = 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const int px = LineCoordinate(points[i].x), py = LineCoordinate(points[i].y);
            DrawLine(dst, px, py, LineCoordinate(points[i + 1].x), LineCoordinate(points[i + 1].y), pixel);
            DrawLine(dst, px - 3, py, px + 3, py, pixel);
            DrawLine(dst, px, py - 3, px, py + 3, pixel);
        }
    }
}

void Renderer::RenderBackground(Level* level, const Rect* area) {
    if (!level) return;
    ResizeCanvas(level);
    const uint32_t start = host::Milliseconds();

    clip = area ? *area : Rect{0, 0, canvas.width, canvas.height};
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    clip.right = std::min(clip.right, canvas.width);
    clip.bottom = std::min(clip.bottom, canvas.height);

    Bitmap* background = nullptr;
    if (!level->backgroundName.empty()) {
        background = Libraries::GetObjectBitmap("Background", level->backgroundName);
        if ((!background || background->bpp != 32 || background->width <= 0 || background->height <= 0) &&
            FirstReport("background:" + level->backgroundName)) {
            Log::Printf("Renderer::RenderBackground( %s ). No image\n", level->backgroundName.c_str());
        }
    }
    if (background && background->bpp == 32 && background->width > 0 && background->height > 0 &&
        !level->bUseParallax) {
        for (int y = 0; y < canvas.height; y += background->height)
            for (int x = 0; x < canvas.width; x += background->width)
                BlitImage(&canvas, x, y, background, 100, 0);
    } else if (clip.right > clip.left) {
        for (int y = clip.top; y < clip.bottom; ++y)
            std::memset(canvas.Pixels32() + static_cast<size_t>(y) * canvas.width + clip.left, 0,
                        static_cast<size_t>(clip.right - clip.left) * 4);
    }

    int drawn = 0;
    for (Object* object : level->elements) {
        auto* element = dynamic_cast<Element*>(object);
        if (!element) continue;
        const Vector2 world = element->GetWorldPosition();
        Rect rect;
        if (!ObjectRect(world.x - element->pivot.x, world.y - element->pivot.y, element->vSize, &rect))
            continue;
        if (!RectsOverlap(&clip, &rect)) continue;
        int opacity = element->nOpaque;
        if (!element->bVisible) {
            if (!bRenderInvisible) continue;
            opacity = element->nOpaque / 2;
        }
        Bitmap* bitmap = Libraries::GetObjectBitmapByPath(element->sType);
        if (!bitmap) {
            if (FirstReport("element:" + element->sType))
                Log::Printf("Renderer::RenderBackground( %s ). No image\n", element->sType.c_str());
            continue;
        }
        const int flags =
            (element->bFlipX ? 1 : 0) | (element->bFlipY ? 2 : 0) | (element->bFirstPlane ? 4 : 0);
        BlitImage(&canvas, rect.left, rect.top, bitmap, opacity, flags);
        ++drawn;
    }

    if (bRenderSoftwareLightMap) ApplyLightMap(&clip);

    if (bRenderLightSources) {
        for (Object* light : level->lights) {
            const Vector2 world = light->GetWorldPosition();
            Rect rect;
            if (!ObjectRect(world.x - light->pivot.x, world.y - light->pivot.y, light->vSize, &rect))
                continue;
            if (!RectsOverlap(&rect, &clip)) continue;
            if (Bitmap* icon = Libraries::GetObjectBitmapByPath(light->sType))
                BlitImage(&canvas, rect.left, rect.top, icon, 100, 0);
        }
    }
    if (bRenderPoly) DrawPolygons(&canvas, level);
    if (bLogRenderTime)
        Log::Printf("Render time: %f sec (%d objects)\n",
                    static_cast<double>(host::Milliseconds() - start) * 0.001, drawn);
}
