// The software light map: a grid of cells (4 x 4 pixels for the main layer, 2 x 2 for the back
// layer) that starts at the level's ambient colour, gains the light of every active light within
// its radius, falling off linearly from the light's position, unless an edge of a shadow-casting
// polygon lies between the cell's centre and the light, is blurred once with a 5 x 5 box and is
// then multiplied into the canvas. Colours of levels and lights are 0x00BBGGRR.
//
// Every cell range is kept inside the grid: a light's position and radius come from data and may
// lie anywhere.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Level.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"
#include "host/Cpu.h"
#include "platform/Log.h"

namespace {

// Without an area, lights reach this far into the scene at most (in pixels).
constexpr int kLightRangeWidth = 3000;
constexpr int kLightRangeHeight = 1500;

void AddSaturated(int16_t* sum, int amount) {
    *sum = static_cast<int16_t>(std::min(255, *sum + amount));
}

bool Between(float v, float a, float b) {
    return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

// The cell index of a pixel coordinate given as a float, clamped to 0 .. limit before it is
// truncated, so that no value from data can leave the grid or overflow the conversion.
int CellIndex(double value, int limit) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
}

// True when the edge lies between the light (lx, ly) and the cell centre (px, py).
bool Blocks(const PolygonEdge& e, float lx, float ly, float px, float py) {
    const float vx = lx - px, vy = ly - py;
    const float k = vx * py - vy * px;
    const float den = e.dy * vx - e.dx * vy;
    if (den == 0) return false;
    float ix = 0, iy = 0;
    if (vx != 0) {
        ix = (e.dx * k - e.c * vx) / den;
        iy = (ix * vy + k) / vx;
    } else {
        iy = (e.dy * k - e.c * vy) / den;
        ix = -(iy * vx + k) / vy;
    }
    return Between(ix, e.x1, e.x2) && Between(iy, e.y1, e.y2) && Between(ix, lx, px) && Between(iy, ly, py);
}

// Multiplies one canvas row by its row of cells: each channel becomes channel * cell / 256
// (truncated), the alpha stays. With `fourAtOnce` (cells four pixels wide, SSE2 taken) a whole
// cell is multiplied at once.
void LightRow(uint32_t* p, const LightCell* cells, int size, int columnFirst, int columnLast, int width,
              [[maybe_unused]] bool fourAtOnce) {
    for (int cx = columnFirst; cx < columnLast; ++cx) {
        const LightCell& cell = cells[cx];
        const uint32_t blue = static_cast<uint32_t>(cell.blue), green = static_cast<uint32_t>(cell.green),
                       red = static_cast<uint32_t>(cell.red);
        const int x0 = cx * size;
        const int xEnd = std::min(x0 + size, width);
#if MORVESSA_X86_VECTORS
        // Four pixels of one cell at once, in 16-bit lanes: a channel times a factor of at most
        // 256 stays below 2^16, so the low half of the product is the whole product. The alpha
        // is multiplied by 256 and so kept.
        if (fourAtOnce && xEnd - x0 == 4 && blue <= 255 && green <= 255 && red <= 255) {
            const __m128i factors = _mm_set_epi16(256, static_cast<int16_t>(red), static_cast<int16_t>(green),
                                                  static_cast<int16_t>(blue), 256, static_cast<int16_t>(red),
                                                  static_cast<int16_t>(green), static_cast<int16_t>(blue));
            const __m128i zero = _mm_setzero_si128();
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x0));
            const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factors), 8);
            const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factors), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x0), _mm_packus_epi16(low, high));
            continue;
        }
#endif
        for (int x = x0; x < xEnd; ++x) {
            const uint32_t v = p[x];
            p[x] = (v & 0xFF000000) | ((((v >> 16) & 0xFF) * red >> 8) << 16) |
                   ((((v >> 8) & 0xFF) * green >> 8) << 8) | ((v & 0xFF) * blue >> 8);
        }
    }
}

}  // namespace

bool Renderer::AllocLightBuffer(Level* level) {
    float width = 0, height = 0;
    SceneSize(level, &width, &height);
    const int size = cellSize > 0 ? cellSize : 1;
    const int across = static_cast<int>(width * (1.0f / static_cast<float>(size)));
    const int down = static_cast<int>(height * (1.0f / static_cast<float>(size)));
    if (lightBuffer && across == cellsAcross && down == cellsDown) return true;
    lightBuffer.reset();
    cellsAcross = across;
    cellsDown = down;
    cellCount = across * down;
    lightBuffer = std::make_unique<LightCell[]>(static_cast<size_t>(cellCount > 0 ? cellCount : 1));
    Log::Printf("Static light buffer size %d * %d = %dKb\n", across, down,
                static_cast<int>(static_cast<int64_t>(cellCount) * 6 / 1024));
    return true;
}

void Renderer::RebuildLightMap(Level* level, const Rect* area) {
    if (!level) level = RendererCurrentLevel();
    if (!level) return;
    AllocLightBuffer(level);
    const uint32_t ambient = static_cast<uint32_t>(level->cAmbient);
    LightCell cell;
    cell.blue = static_cast<int16_t>((ambient >> 16) & 0xFF);
    cell.green = static_cast<int16_t>((ambient >> 8) & 0xFF);
    cell.red = static_cast<int16_t>(ambient & 0xFF);
    int left = 0, top = 0, right = cellsAcross, bottom = cellsDown;
    if (area) {
        left = std::clamp(area->left / cellSize - 1, 0, cellsAcross);
        right = std::clamp(area->right / cellSize + 1, 0, cellsAcross);
        top = std::clamp(area->top / cellSize - 1, 0, cellsDown);
        bottom = std::clamp(area->bottom / cellSize + 1, 0, cellsDown);
    }
    for (int cy = top; cy < bottom; ++cy)
        for (int cx = left; cx < right; ++cx) lightBuffer[static_cast<size_t>(cy) * cellsAcross + cx] = cell;
    AddLights(level, level->lights, lightBuffer.get(), true, area);
    BlurLightMap(lightBuffer.get());
}

void Renderer::AddLights(Level* level, std::vector<Object*> lights, LightCell* cells, bool shadows,
                         const Rect* area) {
    if (!level || !cells || cellCount <= 0) return;
    const int size = cellSize > 0 ? cellSize : 1;
    Rect range;
    if (area) {
        range =
            Rect{std::max(area->left / size - 1, 0), std::max(area->top / size - 1, 0),
                 std::min(area->right / size + 1, cellsAcross), std::min(area->bottom / size + 1, cellsDown)};
    } else {
        range = Rect{0, 0, kLightRangeWidth / size, kLightRangeHeight / size};
    }
    // The range never reaches past the grid, whatever the scene's size.
    range.right = std::min(range.right, cellsAcross);
    range.bottom = std::min(range.bottom, cellsDown);
    if (range.right <= range.left || range.bottom <= range.top) return;

    std::vector<PolygonEdge> edges;
    for (Object* object : level->polygons) {
        auto* polygon = dynamic_cast<Polygon*>(object);
        if (polygon && polygon->bCastShadow && polygon->bActive) polygon->BuildEdges(edges);
    }

    for (Object* object : lights) {
        auto* light = dynamic_cast<Light*>(object);
        if (!light || !light->bActive) continue;
        const bool castShadows = shadows && light->bCastShadow;
        const Vector2 world = light->GetWorldPosition();
        const float lx = world.x, ly = world.y;
        const float r = static_cast<float>(light->nRadius);
        // A light without reach adds nothing (and would divide by zero below).
        if (!(r > 0) || !std::isfinite(lx) || !std::isfinite(ly)) continue;

        const double fs = size;
        const Rect box{CellIndex((lx - r) / fs - 1, cellsAcross), CellIndex((ly - r) / fs - 1, cellsDown),
                       CellIndex((lx + r) / fs + 1, cellsAcross), CellIndex((ly + r) / fs + 1, cellsDown)};
        if (!RectsOverlap(&range, &box)) continue;
        const Rect visit = RectInside(&box, &range) ? box : range;

        const uint32_t color = static_cast<uint32_t>(light->cColor);
        const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
        if (castShadows) {
            for (PolygonEdge& e : edges) {
                const float distance =
                    std::fabs(e.dy * lx - e.dx * ly + e.c) / std::sqrt(e.dy * e.dy + e.dx * e.dx);
                e.active = distance < r ? 1 : 0;
            }
        }
        const float r2 = r * r;
        for (int cy = visit.top; cy < visit.bottom; ++cy) {
            const float py = static_cast<float>(cy * size + size / 2);
            for (int cx = visit.left; cx < visit.right; ++cx) {
                const float px = static_cast<float>(cx * size + size / 2);
                const float vx = lx - px, vy = ly - py;
                const float d2 = vx * vx + vy * vy;
                if (d2 > r2) continue;
                bool shadowed = false;
                if (castShadows) {
                    for (const PolygonEdge& e : edges) {
                        if (e.active && Blocks(e, lx, ly, px, py)) {
                            shadowed = true;
                            break;
                        }
                    }
                }
                if (shadowed) continue;
                const float f = 1.0f - std::sqrt(d2) / r;
                LightCell& cell = cells[static_cast<size_t>(cy) * cellsAcross + cx];
                AddSaturated(&cell.blue, static_cast<int>(static_cast<float>(blue) * f));
                AddSaturated(&cell.green, static_cast<int>(static_cast<float>(green) * f));
                AddSaturated(&cell.red, static_cast<int>(static_cast<float>(red) * f));
            }
        }
    }
    // Sums saturate as they grow; this keeps cells that came in above 255 in range too.
    for (int i = 0; i < cellCount; ++i) {
        LightCell& cell = cells[i];
        cell.blue = std::min<int16_t>(cell.blue, 255);
        cell.green = std::min<int16_t>(cell.green, 255);
        cell.red = std::min<int16_t>(cell.red, 255);
    }
}

void Renderer::BlurLightMap(LightCell* cells) {
    if (!cells || cellsAcross < 5 || cellsDown < 5) return;
    // The 5 x 5 sums are taken as sums of five row sums of five: the same integers, a fifth of
    // the additions. Cells within two of the edge keep their values.
    const size_t across = static_cast<size_t>(cellsAcross);
    std::vector<int32_t> rows(static_cast<size_t>(cellCount) * 3);
    for (int cy = 0; cy < cellsDown; ++cy) {
        const LightCell* row = cells + static_cast<size_t>(cy) * across;
        int32_t* out = rows.data() + static_cast<size_t>(cy) * across * 3;
        for (int cx = 2; cx < cellsAcross - 2; ++cx) {
            int blue = 0, green = 0, red = 0;
            for (int x = cx - 2; x <= cx + 2; ++x) {
                blue += row[x].blue;
                green += row[x].green;
                red += row[x].red;
            }
            out[cx * 3] = blue;
            out[cx * 3 + 1] = green;
            out[cx * 3 + 2] = red;
        }
    }
    for (int cy = 2; cy < cellsDown - 2; ++cy) {
        const int32_t* r0 = rows.data() + static_cast<size_t>(cy - 2) * across * 3;
        const size_t step = across * 3;
        LightCell* target = cells + static_cast<size_t>(cy) * across;
        for (int cx = 2; cx < cellsAcross - 2; ++cx) {
            const size_t i = static_cast<size_t>(cx) * 3;
            int sums[3];
            for (int c = 0; c < 3; ++c)
                sums[c] = r0[i + c] + r0[i + c + step] + r0[i + c + 2 * step] + r0[i + c + 3 * step] +
                          r0[i + c + 4 * step];
            target[cx].blue = static_cast<int16_t>(sums[0] / 25);
            target[cx].green = static_cast<int16_t>(sums[1] / 25);
            target[cx].red = static_cast<int16_t>(sums[2] / 25);
        }
    }
}

void Renderer::ApplyLightMap(const Rect* area) {
    if (!area || !lightBuffer || canvas.bpp != 32 || canvas.IsEmpty() || cellSize <= 0) return;
    const int size = cellSize;
    const int rowFirst = std::clamp(area->top / size, 0, cellsDown);
    const int rowLast = std::clamp(area->bottom / size, 0, cellsDown);
    const int columnFirst = std::clamp(area->left / size, 0, cellsAcross);
    const int columnLast = std::clamp(area->right / size, 0, cellsAcross);
    const bool fourAtOnce = size == 4 && host::VectorKind() >= host::CpuKind::Sse2;
    for (int cy = rowFirst; cy < rowLast; ++cy) {
        const int yEnd = std::min((cy + 1) * size, canvas.height);
        const LightCell* cellRow = lightBuffer.get() + static_cast<size_t>(cy) * cellsAcross;
        for (int y = cy * size; y < yEnd; ++y)
            LightRow(canvas.Pixels32() + static_cast<size_t>(y) * canvas.width, cellRow, size, columnFirst,
                     columnLast, canvas.width, fourAtOnce);
    }
}
