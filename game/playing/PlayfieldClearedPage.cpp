#include "game/playing/PlayfieldClearedPage.h"

#include "game/DataNames.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/playing/SubPages.h"
#include "platform/FontRenderer.h"

namespace PlayfieldClearedPage {

namespace {

constexpr int32_t kMostColours = 6;

void NextField() {
    const int32_t level = g_playfield.level;
    const int32_t score = g_playfield.score;
    const int32_t colours = g_playfield.colourCount;
    g_playfield.NewGame(kGameGroups);
    g_playfield.colourCount = colours + 1 > kMostColours ? kMostColours : colours + 1;
    g_playfield.score = score;
    g_playfield.level = level;
}

void Shown(uint32_t now) {
    if (Menu::Poll("reversiGame", -1) != 0)
        SubPages::StartSlideOut(now, &g_clearedPageTime, &g_clearedPageState);
}

void HandedBack(uint32_t) {
    NextField();
}

}  // namespace

void Update(int32_t, FrameInfo*) {
    static constexpr SubPages::Cycle kCycle{
        .state = &g_clearedPageState,
        .time = &g_clearedPageTime,
        .entered = &SubPages::NotePauseStart,
        .shown = &Shown,
        .handedBack = &HandedBack,
    };
    SubPages::RunCycle(kCycle);
}

void Draw(Surface* target) {
    const int32_t state = g_clearedPageState;
    SubPages::DrawPanel(target, state, g_clearedPageTime, state == 1);
    if (state == 1) {
        DrawTextCached(target, &TextFont, 30, kAlignCentre, 400, 170, 0xFFFF0000,
                       PageTexts::Get(DataNames::TextKey::kMenuRev1));
        static constexpr const char16_t* kLines[] = {
            DataNames::TextKey::kMenuRev2, DataNames::TextKey::kMenuRev3, DataNames::TextKey::kMenuRev4,
            DataNames::TextKey::kMenuRev5};
        for (int i = 0; i < 4; ++i)
            DrawTextCached(target, &TextFont, 20, kAlignCentre, 400, 215 + 35 * i, 0xFFFFFFFF,
                           PageTexts::Get(kLines[i]));
    }
    Menu::Draw(target);
}

}  // namespace PlayfieldClearedPage
