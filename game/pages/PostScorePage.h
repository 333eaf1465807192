#pragma once
// The score-posting page, level "Level_01_02": a form with name, age and country and the items
// "Menu_Submit" and "Menu_Back". Nothing leads to this page and "Menu_Submit" has no action: the
// page only edits and shows its three fields.

#include <cstdint>
#include <string>

#include "game/menus/TextForm.h"
#include "platform/Graphics.h"

struct FrameInfo;

extern TextForm g_scoreForm;

namespace PostScorePage {

// The form's texts: name, age, country and the status line.
extern std::string Name;
extern std::string Age;
extern std::string Country;
extern std::string Status;

void BuildMenu();
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

}  // namespace PostScorePage
