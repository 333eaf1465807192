#pragma once
// One item of a menu page: a text item drawn as shadowed cached text, or an image button drawn
// from two "AniGifs" sprite sheets, with its looks when idle, hovered and disabled.

#include <cstdint>

#include "platform/FontRenderer.h"
#include "platform/Graphics.h"

// The look of an item in one state. Only the width and height of rect are used: the hit box is
// placed at the item's draw position.
struct MenuStyle {
    int size = 30;
    uint32_t colour = 0xFF00FF00;
    int shadowOffset = 1;
    uint32_t shadowColour = 0xFF202020;
    Rect rect{};
};

struct MenuItem {
    static constexpr int kText = 0;
    static constexpr int kImage = 1;

    int type = kText;
    char page[32] = {};
    const char16_t* text = nullptr;  // not owned; null for image buttons
    int x = 0;
    int y = 0;
    int drawX = 0;
    int drawY = 0;
    FontRenderer* font = nullptr;
    char image[36] = {};
    MenuStyle normal;
    MenuStyle select;
    MenuStyle disabled;
    int id = 0;
    uint8_t hotkey = 0;
    bool hover = false;
    bool enabled = true;
    bool hasDisabledStyle = false;
};
