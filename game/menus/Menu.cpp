#include "game/menus/Menu.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "game/DataNames.h"
#include "game/menus/TextDrawing.h"
#include "platform/Input.h"
#include "platform/SoundServer.h"
#include "platform/WideText.h"

namespace Menu {

MenuStyle DefaultNormal{30, 0xFF00FF00, 1, 0xFF202020, {0, 0, 0, 0}};
MenuStyle DefaultSelect{32, 0xFFFFFF00, 1, 0xFF202020, {0, 0, 0, 0}};
MenuStyle DefaultDisabled{30, 0xFF808080, 1, 0xFF202020, {0, 0, 0, 0}};

namespace {

std::vector<MenuItem> s_items;
std::vector<MenuItem> s_current;
char s_currentPage[32] = {};

// A page name as items keep it: at most 31 characters.
void CopyName(char (&out)[32], const char* name) {
    std::snprintf(out, sizeof out, "%s", name ? name : "");
}

bool SamePage(const char* a, const char* b) {
    char name[32];
    CopyName(name, b);
    return std::strcmp(a, name) == 0;
}

bool SameText(const char16_t* a, const char16_t* b) {
    if (!a || !b) return a == b;
    return std::u16string_view(a) == std::u16string_view(b);
}

MenuItem* Append(const char* page, int x, int y, int id, uint8_t hotkey) {
    MenuItem& item = s_items.emplace_back();
    CopyName(item.page, page);
    item.x = x;
    item.y = y;
    item.id = id;
    item.hotkey = hotkey;
    item.font = &MenuFont;
    return &item;
}

// The layout's canvas: 800 pixels wide and as tall as all the styles together, 2 s rows
// each, so every line of an item's text that lies within its rows counts. Nothing is drawn on it
// and measuring reads only the text clip rectangle, so the canvas is that rectangle alone, set
// while it stands and put back afterwards; the text target stays as it is.
class LayoutCanvas {
  public:
    explicit LayoutCanvas(int height)
        : m_left(FontRenderer::ClipLeft),
          m_top(FontRenderer::ClipTop),
          m_right(FontRenderer::ClipRight),
          m_bottom(FontRenderer::ClipBottom) {
        FontRenderer::ClipLeft = 0;
        FontRenderer::ClipTop = 0;
        FontRenderer::ClipRight = 800;
        FontRenderer::ClipBottom = height;
    }
    ~LayoutCanvas() {
        FontRenderer::ClipLeft = m_left;
        FontRenderer::ClipTop = m_top;
        FontRenderer::ClipRight = m_right;
        FontRenderer::ClipBottom = m_bottom;
    }
    LayoutCanvas(const LayoutCanvas&) = delete;
    LayoutCanvas& operator=(const LayoutCanvas&) = delete;

  private:
    int m_left, m_top, m_right, m_bottom;
};

// The canvas height: 2 s rows for each style that Layout may measure; those it takes from an
// earlier item alike count too, so the canvas is never shorter than the rows it uses.
int LayoutHeight() {
    int64_t height = 0;
    for (const MenuItem& item : s_items) {
        if (item.type != MenuItem::kText) continue;
        height += 2 * int64_t{item.normal.size} + 2 * int64_t{item.select.size};
        if (item.hasDisabledStyle) height += 2 * int64_t{item.disabled.size};
    }
    return static_cast<int>(std::clamp<int64_t>(height, 0, INT_MAX));
}

// The style's rect from the last line width of the text drawn at size s in threshold mode with
// its first baseline trunc(4 s / 3) below the running offset t; only the pen's advance counts.
void Measure(MenuItem& item, MenuStyle& style, int* t) {
    const int s = style.size;
    const int w = item.font && item.text ? TextDrawing::MeasureOnTarget(item.font, s, 1, *t + (4 * s) / 3,
                                                                        style.colour, item.text)
                                         : 0;
    style.rect = Rect{0, *t + 10, w + 2, *t + 2 * s - 10};
    *t += 2 * s;
}

}  // namespace

Rect HitRect(const MenuItem& item) {
    const int w = item.normal.rect.right - item.normal.rect.left;
    const int h = item.normal.rect.bottom - item.normal.rect.top;
    const int left = item.type == MenuItem::kText ? item.drawX - w / 2 : item.drawX;
    const int right = item.type == MenuItem::kText ? item.drawX + w / 2 : item.drawX + w;
    return Rect{left, item.drawY, right, item.drawY + h};
}

MenuItem* AddTextItem(const char* page, int x, int y, const char16_t* text, int id, uint8_t hotkey,
                      bool hasDisabledStyle) {
    MenuItem* item = Append(page, x, y, id, hotkey);
    item->type = MenuItem::kText;
    item->text = text;
    item->normal = DefaultNormal;
    item->select = DefaultSelect;
    item->disabled = DefaultDisabled;
    item->hasDisabledStyle = hasDisabledStyle;
    return item;
}

MenuItem* AddImageItem(const char* page, int x, int y, const char* image, int id, uint8_t hotkey) {
    MenuItem* item = Append(page, x, y, id, hotkey);
    item->type = MenuItem::kImage;
    std::snprintf(item->image, sizeof item->image, "%s", image ? image : "");
    item->normal.rect = Rect{0, 0, kImageWidth, kImageHeight};
    return item;
}

void SetPageProperty(const char* page, const char* group, const char* property, int value) {
    if (!group || !property) return;
    const std::string_view g(group), p(property);
    for (MenuItem& item : s_items) {
        if (!SamePage(item.page, page)) continue;
        MenuStyle* style = g == "normal" ? &item.normal : g == "select" ? &item.select : nullptr;
        if (!style) continue;
        if (p == "fontSize")
            style->size = value;
        else if (p == "color")
            style->colour = static_cast<uint32_t>(value);
    }
}

void SetPageFont(const char* page, FontRenderer* font) {
    for (MenuItem& item : s_items)
        if (SamePage(item.page, page)) item.font = font;
}

void Layout() {
    const LayoutCanvas canvas(LayoutHeight());
    int t = 0;
    for (size_t k = 0; k < s_items.size(); ++k) {
        MenuItem& item = s_items[k];
        if (item.type != MenuItem::kText) continue;
        bool normalFound = false, selectFound = false;
        // An earlier item with the same text, font, size and colour was measured already. The font
        // belongs to the comparison: the same text is wider or narrower in another font.
        for (size_t l = 0; l < k && !(normalFound && selectFound); ++l) {
            const MenuItem& earlier = s_items[l];
            if (earlier.type != MenuItem::kText || !SameText(earlier.text, item.text) ||
                earlier.font != item.font)
                continue;
            if (!normalFound && earlier.normal.size == item.normal.size &&
                earlier.normal.colour == item.normal.colour) {
                item.normal.rect = earlier.normal.rect;
                normalFound = true;
            }
            if (!selectFound && earlier.select.size == item.select.size &&
                earlier.select.colour == item.select.colour) {
                item.select.rect = earlier.select.rect;
                selectFound = true;
            }
        }
        if (!normalFound) Measure(item, item.normal, &t);
        if (!selectFound) Measure(item, item.select, &t);
        if (item.hasDisabledStyle) Measure(item, item.disabled, &t);
    }
}

void SetItemRect(const char* page, int n, int left, int top, int right, int bottom) {
    int index = 0;
    for (MenuItem& item : s_items) {
        if (!SamePage(item.page, page)) continue;
        if (index++ != n) continue;
        item.normal.rect = item.select.rect = Rect{left, top, right, bottom};
        return;
    }
}

int Poll(const char* page, int event) {
    if (event == -1) Input::PopMouseEvent(&event);
    int mx = 0, my = 0;
    Input::GetMousePosition(&mx, &my);
    if (!SamePage(s_currentPage, page)) {
        CopyName(s_currentPage, page);
        s_current.clear();
        for (const MenuItem& item : s_items)
            if (SamePage(item.page, s_currentPage)) s_current.push_back(item);
    } else {
        for (MenuItem& item : s_current) {
            const Rect box = HitRect(item);
            const bool hover =
                item.enabled && box.left < mx && mx < box.right && box.top < my && my < box.bottom;
            if (hover && !item.hover) SoundServer::PlaySound(DataNames::Sound::kMoveMenu, nullptr);
            item.hover = hover;
        }
    }
    if (event == Input::kMouseRelease) {
        for (const MenuItem& item : s_current) {
            if (!item.hover) continue;
            SoundServer::PlaySound(DataNames::Sound::kSelectMenu, nullptr);
            return item.id;
        }
    }
    // Hotkey 0 means none: it never triggers, whatever the key table holds at 0.
    for (const MenuItem& item : s_current)
        if (item.enabled && item.hotkey != 0 && Input::KeyPressed[item.hotkey]) return item.id;
    return 0;
}

void Draw(Surface* target) {
    const int n = static_cast<int>(s_current.size());
    for (int i = 0; i < n; ++i) {
        MenuItem& item = s_current[static_cast<size_t>(i)];
        item.drawX = item.x;
        item.drawY = item.y;
        if (item.x == 0) {
            item.drawX = 400;
            item.drawY = item.y + 300 + 40 * (i - n / 2);
        }
        if (!item.enabled) continue;
        const MenuStyle& style = item.hover ? item.select : item.normal;
        if (item.type == MenuItem::kText) {
            if (!item.text) continue;
            const int oldOffset = g_textShadowOffset;
            const uint32_t oldColour = g_textShadowColour;
            g_textShadowOffset = style.shadowOffset;
            g_textShadowColour = style.shadowColour;
            DrawTextCached(target, item.font, style.size, kAlignCentre, item.drawX, item.drawY, style.colour,
                           u"%s", item.text);
            g_textShadowOffset = oldOffset;
            g_textShadowColour = oldColour;
        } else {
            char name[40];
            std::snprintf(name, sizeof name, "%s%s", item.image, item.hover ? "02" : "01");
            if (Surface* sheet = GetAniGifSurface(name))
                TheRenderer.DrawSurface(target, item.drawX, item.drawY, sheet, nullptr, 1);
        }
    }
}

MenuItem* FindItemByText(const char16_t* text) {
    if (!text) return nullptr;
    for (MenuItem& item : s_current)
        if (item.text && SameText(item.text, text)) return &item;
    return nullptr;
}

std::vector<MenuItem>& CurrentItems() {
    return s_current;
}

const char* CurrentPage() {
    return s_currentPage;
}

void AppendPageItems(const char* page) {
    for (const MenuItem& item : s_items)
        if (SamePage(item.page, page)) s_current.push_back(item);
}

const std::vector<MenuItem>& AllItems() {
    return s_items;
}

void ResetForTest() {
    s_items.clear();
    s_current.clear();
    s_currentPage[0] = 0;
}

}  // namespace Menu
