#pragma once
// Builds the front-end's menu pages by name, in the order start-up asks for them, and sets the
// game choice's hit boxes once every page has been measured.

#include "platform/Graphics.h"

namespace MenuPages {

// Builds the named page: "main", "game", "help", "helpStart", "try", "option", "hiScores" or
// "postScores". False for any other name (those pages belong to the playing screen).
bool Build(const char* page);
// Menu::Layout, then the game choice's hit boxes.
void LayoutAll();

// The title at the top of a menu page: the text of that key.
void DrawTitle(Surface* target, const char16_t* key);
// The line at the bottom of the menu pages.
void DrawFooter(Surface* target);

}  // namespace MenuPages
