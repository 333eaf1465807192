#pragma once
// The high-score pages, levels "Level_02_02" to "Level_02_05", one per tab: one table of
// g_highScores as five rows, the entries added during this run in green. Leaving a tab clears
// its table's marks.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;
class HighScoreTable;

namespace HighScorePage {

// The four tab items, in the order of the games' numbers: each label is centred on its x with its
// top at kTabTop. Each tab is its own level, whose background marks it as the one chosen.
inline constexpr int kTabCentreX[4] = {205, 335, 465, 595};
inline constexpr int kTabTop = 180;

void BuildMenu();
// The table a tab shows: tabs follow the games' numbers, tables the GameType order.
HighScoreTable& TableForTab(int tab);
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

}  // namespace HighScorePage
