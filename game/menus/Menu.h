#pragma once
// The game's widget system: one list of menu items, each belonging to a menu page by name.
//
// Pages are built once at start-up and measured by Layout. A page callback polls its page every
// frame: the first poll of another page name makes it the current page, with copies of its items
// (changes made to those copies last until the next page switch); later polls update the hover
// states, play the menu sounds and report a click or a hotkey as the item's id. Draw shows the
// current items and sets the draw positions that the next poll tests the mouse against.

#include <cstdint>
#include <vector>

#include "game/menus/MenuItem.h"
#include "platform/FontRenderer.h"
#include "platform/Graphics.h"

namespace Menu {

// The looks copied into every new text item.
extern MenuStyle DefaultNormal;
extern MenuStyle DefaultSelect;
extern MenuStyle DefaultDisabled;

// The size of an image button's hit box.
inline constexpr int kImageWidth = 137;
inline constexpr int kImageHeight = 54;

// Appends a text item with MenuFont and the default styles. The pointer stays valid only until
// the next item is added.
MenuItem* AddTextItem(const char* page, int x, int y, const char16_t* text, int id, uint8_t hotkey,
                      bool hasDisabledStyle);
MenuItem* AddImageItem(const char* page, int x, int y, const char* image, int id, uint8_t hotkey);

// For every item of the page existing now: "normal" or "select" with "fontSize" or "color" sets
// that style's size or colour. Anything else changes nothing.
void SetPageProperty(const char* page, const char* group, const char* property, int value);
// For every item of the page existing now: the item's font.
void SetPageFont(const char* page, FontRenderer* font);

// Measures every text item's styles; called once all items exist.
void Layout();
// The normal and select rects of the n-th item (from 0) of the page in the list.
void SetItemRect(const char* page, int n, int left, int top, int right, int bottom);

// event: a mouse event already taken, or -1 to take one from the input queue. Gives the id of a
// clicked or hotkey-triggered item, else 0. The empty page name empties the current page.
int Poll(const char* page, int event);
void Draw(Surface* target);
// The item's hit box at its last draw position; the mouse hovers it strictly inside.
Rect HitRect(const MenuItem& item);
// The first current item whose text equals text; null when none (or for a null text).
MenuItem* FindItemByText(const char16_t* text);

// The current page's items, which pages may change until the next page switch.
std::vector<MenuItem>& CurrentItems();
const char* CurrentPage();
// Appends copies of every item of that page to the current items.
void AppendPageItems(const char* page);
// Every item, in creation order.
const std::vector<MenuItem>& AllItems();

// Forgets every item and the current page (tests only).
void ResetForTest();

}  // namespace Menu
