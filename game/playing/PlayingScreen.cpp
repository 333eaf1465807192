#include "game/playing/PlayingScreen.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/field/Playfield.h"
#include "game/menus/Menu.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "platform/FontRenderer.h"

namespace {

// The sway sprite's state lives for the whole run and is never reset.
int32_t s_swayX = PlayingScreen::kPanelX;
int32_t s_swayStep = 1;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kLevelBlinkMs = 700;
constexpr uint32_t kPopupMs = 1000;

// Clock readings compared across the wrap of the millisecond clock: true when `now` lies after
// `time`.
bool After(uint32_t now, uint32_t time) {
    return static_cast<int32_t>(now - time) > 0;
}

void DrawSpriteWhole(Surface* target, const char* name, int32_t x, int32_t y) {
    TheRenderer.DrawSurface(target, x, y, GetAniGifSurface(name), nullptr, 1);
}

void DrawLevelUpBlink(Surface* target, uint32_t now) {
    // Signed: a level rise stamped after this frame's reading shows nothing.
    const int32_t since = static_cast<int32_t>(now - g_levelUpTime);
    if (since < 0 || since >= static_cast<int32_t>(kLevelBlinkMs)) return;
    if (since % 200 > 100) DrawSpriteWhole(target, DataNames::Sprite::kRed, 630, 10);
}

void DrawScorePopups(Surface* target, uint32_t now) {
    for (const ScorePopup& popup : g_playfield.popups) {
        const uint32_t age = now - popup.startTime;
        if (age >= kPopupMs) continue;
        const double ch = g_cellHeight;
        const double cw = g_cellWidth;
        const int32_t y = static_cast<int32_t>(popup.y * ch + kFieldTop - ch * age * 0.001);
        if (y <= static_cast<int32_t>(kFieldTop)) continue;
        const int32_t x = static_cast<int32_t>((popup.x + 1) * cw + kFieldLeft);
        DrawTextDirect(target, &TextFont, 20, kAlignLeft, x, y, kWhite, u"%+d", popup.points);
    }
}

}  // namespace

namespace PlayingScreen {

std::string ColourSpriteName(int32_t colour) {
    if (colour == 0) return std::string();
    if (colour >= 1 && colour <= 6) return DataNames::kColourMarkSprites[colour - 1];
    return DataNames::kBonusMarkSprite;
}

void DrawColourMark(Surface* target, int32_t colour, int32_t x, int32_t y) {
    const std::string name = ColourSpriteName(colour);
    if (name.empty()) return;
    static constexpr Rect kSquare{0, 0, kMarkSide, kMarkSide};
    TheRenderer.DrawSurface(target, x, y, GetAniGifSurface(name.c_str()), &kSquare, 1);
}

int32_t SwayX() {
    return s_swayX;
}

}  // namespace PlayingScreen

void PlayfieldPattern::UpdateDraw(Surface* target, int32_t x, int32_t y) {
    const uint32_t now = Engine::GetTime();
    switch (state) {
        case 0:
            if (After(now, time)) state = 1;
            break;
        case 1: {
            // The size comes from the generator; the cells hold at most 5 x 5.
            const int32_t n = size < 0 ? 0 : (size > 5 ? 5 : size);
            const int32_t half = PlayingScreen::kMarkSide * n / 2;
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j)
                    if (cells[i][j] != 0)
                        PlayingScreen::DrawColourMark(target, cells[i][j],
                                                      x + PlayingScreen::kMarkSide * i - half,
                                                      y + PlayingScreen::kMarkSide * j - half);
            time = now + 2000;
            break;
        }
        case 2:
            if (now % 400 > 200) DrawSpriteWhole(target, DataNames::Sprite::kCombo, 602, 255);
            if (After(now, time)) {
                state = 0;
                time = now + 10000;
            }
            break;
        default:
            break;
    }
}

namespace GamePage {

void Draw(Surface* target) {
    const uint32_t now = Engine::GetTime();
    if (g_playfield.gameType == kGameSquares)
        g_playfield.pattern.UpdateDraw(target, PlayingScreen::kPanelX, 310);

    s_swayX += s_swayStep;
    if (std::abs(s_swayX - PlayingScreen::kSwayCentre) > PlayingScreen::kSwayReach) s_swayStep = -s_swayStep;
    DrawSpriteWhole(target, DataNames::Sprite::kB1, s_swayX, PlayingScreen::kSwayY);

    TheRenderer.useItemCache = (g_savedItemCacheFlag != 0) ? 1 : 0;
    DrawLevelUpBlink(target, now);
    DrawScorePopups(target, now);

    const int32_t x = PlayingScreen::kPanelX;
    // The game's name is a translated text: drawn as it is, never read as a format.
    if (g_playfield.gameName)
        DrawTextCached(target, &MenuFont, 24, kAlignCentre, x, 135, kWhite, u"%s", g_playfield.gameName);
    DrawTextCached(target, &TextFont, 32, kAlignCentre, x, 215, kWhite,
                   PageTexts::Get(DataNames::TextKey::kMenuScores));
    DrawTextCached(target, &TextFont, 30, kAlignCentre, x, 75, 0xFFFF00FF,
                   PageTexts::Get(DataNames::TextKey::kMenuLevel));
    DrawTextDirect(target, &MenuFont, 30, kAlignCentre, x, 22, kWhite, u"%d", g_playfield.level);
    // The score changes often: its cached picture replaces the previous score's.
    g_textCacheReplaceLast = 1;
    DrawTextCached(target, &TextFont, 30, kAlignCentre, x, g_playfield.gameType == kGameSquares ? 185 : 250,
                   kWhite, u"%d", g_playfield.score);
    g_textCacheReplaceLast = 0;

    // Under a sub-page the sub-page draws its own menu after this.
    if (GameEpisode::CurrentDrawAfter() == &GamePage::Draw) Menu::Draw(target);
}

void DrawDestinationMarks(Surface* target) {
    if (g_playfield.gameType != kGameLines && g_playfield.gameType != kGameSquares) return;
    const uint32_t now = Engine::GetTime();
    const int32_t width = g_fieldWidth < kMaxFieldSide ? g_fieldWidth : kMaxFieldSide;
    const int32_t height = g_fieldHeight < kMaxFieldSide ? g_fieldHeight : kMaxFieldSide;
    const double cw = g_cellWidth;
    const double ch = g_cellHeight;
    const double inset = PlayingScreen::kMarkSide;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const DestinationMarks& marks = g_playfield.marks[x][y];
            if (marks.count <= 0) continue;
            // A cell holds the kinds of at most six incoming pieces.
            const uint32_t count = static_cast<uint32_t>(marks.count < 6 ? marks.count : 6);
            const int32_t kind = marks.kinds[(now / 300) % count];
            PlayingScreen::DrawColourMark(target, kind,
                                          static_cast<int32_t>(x * cw + (cw - inset) / 2 + kFieldLeft),
                                          static_cast<int32_t>(y * ch + (ch - inset) / 2 + kFieldTop));
        }
}

}  // namespace GamePage
