#pragma once

// Every name the program asks the data set for, in one place: the files it opens by path, the
// page levels of the episode and the translated-text keys with the room each use of a text has
// on screen. The game's pages look their texts up by these keys; the data kit's check of the run
// folder walks the same tables, so a key added here is checked against the data at once.

#include <cstddef>

namespace DataNames {

// Files opened by path (the file layer's form: backslashes, letters as written).
inline constexpr const char* kEpisodePath = "Data\\Levels\\Morvessa.eed";
inline constexpr const char* kEpisodeName = "Morvessa";
inline constexpr const char* kMenuFontPath = "Data\\Library\\Font\\rodazuv.ttf";
inline constexpr const char* kTextFontPath = "Data\\Library\\Font\\Tahoma.ttf";
inline constexpr const char* kLinkFilePath = "Data\\talvorin-web.url";
// The window's icon: a square 32-bit TGA whose alpha gives its shape.
inline constexpr const char* kWindowIconPath = "Data\\Library\\Icon\\morvessa.tga";
inline constexpr const char* kTextFolder = "Data\\Library\\text";
inline constexpr const char* kTextExtensions = "txt";
inline constexpr const char* kLangPack = "lang.dat";
inline constexpr const char* kGamePack = "game.dat";

// The web address that the help's link item shows; "Data\talvorin-web.url" holds the same.
inline constexpr const char* kWebAddress = "https://morvessa.example.org/";
inline constexpr const char16_t* kWebAddressText = u"https://morvessa.example.org/";

// The five object libraries, in the order they are read at start-up.
inline constexpr const char* kLibraryNames[] = {"Element", "Background", "Light", "Item", "AniGifs"};

// Sounds and music: every file under these folders (and every pack entry) whose extension occurs
// in the list, addressed by its file name without the extension.
inline constexpr const char* kSoundFolder = "Data\\Library\\Sound";
inline constexpr const char* kSoundExtensions = "ogg";
inline constexpr const char* kMusicFolder = "Data\\Library\\Music";
inline constexpr const char* kMusicExtensions = "mo3 it";

// Every sound the game plays by name. A looping one is started with a keep-playing flag and
// sounds until the flag is cleared, so its end must run into its start.
struct SoundUse {
    const char* name;
    bool looping;
};

// The sounds by name.
namespace Sound {
inline constexpr const char* kLineDelete2 = "line_delete2";
inline constexpr const char* kCheers = "cheers";
inline constexpr const char* kNextLevel1 = "next_level1";
inline constexpr const char* kBonuce = "bonuce";
inline constexpr const char* kAlert = "ALERT";
inline constexpr const char* kClock2 = "clock2";
inline constexpr const char* kBomb1 = "bomb1";
inline constexpr const char* kColorDelete = "color_delete";
inline constexpr const char* kSwitch = "switch";
inline constexpr const char* kPilesos = "pilesos";
inline constexpr const char* kTornado = "tornado";
inline constexpr const char* kMoney1 = "money1";
inline constexpr const char* kMoveMenu = "move_menu";
inline constexpr const char* kSelectMenu = "select_menu";
}  // namespace Sound

inline constexpr SoundUse kSounds[] = {
    {Sound::kLineDelete2, false},  // a line or group removed
    {Sound::kCheers, false},       // a qualifying score; the field cleared
    {Sound::kNextLevel1, false},   // the level rises
    {Sound::kBonuce, false},       // a bonus piece arrives
    {Sound::kAlert, true},         // few free cells left
    {Sound::kClock2, true},        // the Clock bonus holds the next arrival
    {Sound::kBomb1, false},        // the Bomb bonus
    {Sound::kColorDelete, false},  // the Rainbow bonus
    {Sound::kSwitch, false},       // the Switch bonus
    {Sound::kPilesos, false},      // each broom of the Metla bonus
    {Sound::kTornado, true},       // the Fireball bonus while it flies
    {Sound::kMoney1, false},       // the Coin bonus
    {Sound::kMoveMenu, false},     // the mouse enters a menu item
    {Sound::kSelectMenu, false},   // a menu item is chosen
};

// The music of the default data set: the sound server's playlist is every module it finds, in
// enumeration order; the game asks for none by name.
inline constexpr const char* kMusicTracks[] = {"calm_waters", "morning_garden", "starlit_path"};

// The playing pieces. A piece's kind names its Item library object and its sprite animation:
// kinds 1 to 6 are the colours, 7 to 13 the bonuses; index 0 is no piece. The fourth game (the
// 20 x 20 field) uses the colour names with "h" appended.
inline constexpr const char* kItemLibrary = "Item";
inline constexpr const char* kAniGifLibrary = "AniGifs";
inline constexpr const char* kPieceNames[] = {"",       "Brick1", "Brick2",   "Brick3", "Brick4",
                                              "Brick5", "Brick6", "Clock",    "Bomb",   "Rainbow",
                                              "Switch", "Metla",  "Fireball", "Coin"};
inline constexpr const char* kLargeFieldPieceNames[] = {"",        "Brick1h", "Brick2h", "Brick3h",
                                                        "Brick4h", "Brick5h", "Brick6h"};
inline constexpr int kFirstBonusKind = 7;

// The cells the pieces stand on: a piece's item is placed with its top-left corner on the cell.
inline constexpr double kCellSize = 53.0;
inline constexpr double kLargeFieldCellSize = 26.5;

// The actions a piece's states start and the events their scripts must signal. An action that
// ends with an event plays once and signals it after its last frame; the others loop or hold.
struct ActionUse {
    const char* action;
    const char* event;  // null when the game awaits none
    bool bonusesOnly;
};

inline constexpr const char* kAppearEndEvent = "BURN_END";
inline constexpr const char* kDisappearEndEvent = "DESTROY_END";
inline constexpr const char* kActivateEndEvent = "ActivateEnd";

// The actions by name.
namespace Action {
inline constexpr const char* kStay = "Stay";
inline constexpr const char* kMove = "Move";
inline constexpr const char* kSelect = "Select";
inline constexpr const char* kAppear = "Appear";
inline constexpr const char* kDisappear = "Disappear";
inline constexpr const char* kActivate = "Activate";
}  // namespace Action

inline constexpr ActionUse kPieceActions[] = {
    {Action::kStay, nullptr, false},
    {Action::kMove, nullptr, false},
    {Action::kSelect, nullptr, false},
    {Action::kAppear, kAppearEndEvent, false},
    {Action::kDisappear, kDisappearEndEvent, false},
    {Action::kActivate, kActivateEndEvent, true},
};

// Sprites the game's pages draw from the AniGifs library by name. The frames of a sheet are
// cells of one size; a sprite drawn whole has exactly one frame. A size of 0 is any size.
// keyed: drawn with its colour key, so its corners show the key; a sheet drawn without it would
// show the colour key wherever the sprite is transparent, its first pixel at the least.
struct SpriteUse {
    const char* name;
    int minFrames;
    int maxFrames;
    int frameWidth;
    int frameHeight;
    bool keyed;
};

// The sprites by name.
namespace Sprite {
inline constexpr const char* kKursor = "kursor";
inline constexpr const char* kBegunok = "begunok";
inline constexpr const char* kB1 = "b1";
inline constexpr const char* kRed = "Red";
inline constexpr const char* kCombo = "Combo";
inline constexpr const char* kNewMenu = "new menu";
inline constexpr const char* kButmenu01 = "Butmenu01";
inline constexpr const char* kButmenu02 = "Butmenu02";
inline constexpr const char* kDisappear = "DISAPPEAR";
inline constexpr const char* kDisappearG = "DISAPPEARG";
inline constexpr const char* kDisappearP = "DISAPPEARP";
inline constexpr const char* kDisappearO = "DISAPPEARO";
inline constexpr const char* kDisappearB = "DISAPPEARB";
inline constexpr const char* kDisappearR = "DISAPPEARR";
inline constexpr const char* kDisappearY = "DISAPPEARY";
inline constexpr const char* kQuarta = "quarta";
inline constexpr const char* kClocks = "clocks";
inline constexpr const char* kBombApp = "BOMB_app";
inline constexpr const char* kColorCut2 = "COLORCUT2";
inline constexpr const char* kSphere = "sphere";
inline constexpr const char* kSwitch = "Switch";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kMetlaNew = "metla_new";
inline constexpr const char* kSRApp = "s_r_app";
inline constexpr const char* kSGApp = "s_g_app";
inline constexpr const char* kSYApp = "s_y_app";
inline constexpr const char* kSRSel = "s_r_sel";
inline constexpr const char* kSGSel = "s_g_sel";
inline constexpr const char* kSYSel = "s_y_sel";
inline constexpr const char* kButmenu = "Butmenu";  // the image item of Butmenu01 and Butmenu02
}  // namespace Sprite

// The cell markers: one for a bonus, one for each colour 1 to 6.
inline constexpr const char* kBonusMarkSprite = Sprite::kDisappear;
inline constexpr const char* kColourMarkSprites[] = {Sprite::kDisappearG, Sprite::kDisappearP,
                                                     Sprite::kDisappearO, Sprite::kDisappearB,
                                                     Sprite::kDisappearR, Sprite::kDisappearY};

inline constexpr SpriteUse kSprites[] = {
    {Sprite::kKursor, 1, 1, 0, 0, true},        // the mouse cursor in full screen, top-left on the mouse
    {Sprite::kBegunok, 1, 1, 0, 0, true},       // the menu pages' runner
    {Sprite::kB1, 1, 1, 0, 0, true},            // sways under the playing screen's panel
    {Sprite::kRed, 1, 1, 0, 0, true},           // the level-up blink
    {Sprite::kCombo, 1, 1, 0, 0, true},         // the target pattern matched
    {Sprite::kNewMenu, 1, 1, 380, 293, true},   // the sub-pages' panel: a body and its edge strip
    {Sprite::kButmenu01, 1, 1, 137, 54, true},  // the in-game menu button, and hovered
    {Sprite::kButmenu02, 1, 1, 137, 54, true},
    {Sprite::kDisappear, 1, 1, 25, 25, true},  // cell markers: a bonus, then the colours 1 to 6
    {Sprite::kDisappearG, 1, 1, 25, 25, true},
    {Sprite::kDisappearP, 1, 1, 25, 25, true},
    {Sprite::kDisappearO, 1, 1, 25, 25, true},
    {Sprite::kDisappearB, 1, 1, 25, 25, true},
    {Sprite::kDisappearR, 1, 1, 25, 25, true},
    {Sprite::kDisappearY, 1, 1, 25, 25, true},
    {Sprite::kQuarta, 1, 1, 74, 74, true},   // the help pages' icon frame
    {Sprite::kClocks, 8, 16, 50, 50, true},  // the help pages' icons, 16 frames to a row
    {Sprite::kBombApp, 5, 16, 50, 50, true},
    {Sprite::kColorCut2, 8, 16, 50, 50, true},
    {Sprite::kSphere, 4, 16, 50, 50, true},
    {Sprite::kSwitch, 5, 16, 50, 50, true},
    {Sprite::kCoin, 24, 32, 50, 50, true},
    {Sprite::kMetlaNew, 8, 16, 50, 50, true},
    {Sprite::kSRApp, 3, 3, 15, 15, true},  // the demonstrations: red, green and yellow pieces
    {Sprite::kSGApp, 3, 3, 15, 15, true},  // growing in three frames, blinking in two
    {Sprite::kSYApp, 3, 3, 15, 15, true},
    {Sprite::kSRSel, 2, 2, 15, 15, true},
    {Sprite::kSGSel, 2, 2, 15, 15, true},
    {Sprite::kSYSel, 2, 2, 15, 15, true},
};

// The files of sprite animations: every file of this extension under this folder or in a pack.
inline constexpr const char* kAnimationFolder = "data";
inline constexpr const char* kAnimationExtensions = "ani";

// Page levels of the episode.
inline constexpr const char* kMainMenuLevel = "Level_00_00";
inline constexpr const char* kGameSelectLevel = "Level_00_01";
inline constexpr const char* kHelpLevel = "Level_00_02";
inline constexpr const char* kOptionsLevel = "Level_00_03";
inline constexpr const char* kPlayLevel = "Level_01_00";
inline constexpr const char* kPlayLevelGame4 = "Level_02_00";
inline constexpr const char* kPostScoreLevel = "Level_01_02";
inline constexpr const char* kHighScoreLevels[] = {"Level_02_02", "Level_02_03", "Level_02_04",
                                                   "Level_02_05"};

inline constexpr const char* kPageLevels[] = {
    kMainMenuLevel,      kGameSelectLevel,    kHelpLevel,          kOptionsLevel,
    kPlayLevel,          kPlayLevelGame4,     kPostScoreLevel,     kHighScoreLevels[0],
    kHighScoreLevels[1], kHighScoreLevels[2], kHighScoreLevels[3],
};

// Every page level is this size; the episode's grid must hold the highest column and row above.
inline constexpr int kLevelWidth = 800;
inline constexpr int kLevelHeight = 600;
inline constexpr int kEpisodeColumns = 3;
inline constexpr int kEpisodeRows = 6;

// A translated text is at most this many code units (the text drawing's work buffer).
inline constexpr std::size_t kMaxTextUnits = 1023;
// High-score names hold at most 15 characters; the default name is cut beyond that.
inline constexpr std::size_t kMaxDefaultNameUnits = 15;

enum class Font { Menu, Text };

// One place where a text is drawn: the font and pixel size it is drawn in and the room it has
// there. maxLines 0 is a label: the whole text must be at most maxWidth pixels wide. Otherwise
// the text is a paragraph, set word by word into a box maxWidth wide, in at most maxLines
// lines. takesNumber marks the one text that is a format with a number formatted into it
// (exactly one "%d"); every other text is drawn literally and holds no '%' at all.
struct TextUse {
    const char16_t* key;
    Font font;
    int size;
    int maxWidth;
    int maxLines;
    bool takesNumber;
};

// The keys of the translated texts.
namespace TextKey {
inline constexpr const char16_t* kMenuPlayGame = u"Menu_PlayGame";
inline constexpr const char16_t* kMenuHelp = u"Menu_Help";
inline constexpr const char16_t* kMenuOptions = u"Menu_Options";
inline constexpr const char16_t* kMenuHiScores = u"Menu_HiScores";
inline constexpr const char16_t* kMenuExit = u"Menu_Exit";
inline constexpr const char16_t* kMenuRestartGame = u"Menu_RestartGame";
inline constexpr const char16_t* kMenuMainMenu = u"Menu_MainMenu";
inline constexpr const char16_t* kMenuResume = u"Menu_Resume";
inline constexpr const char16_t* kMenuRestart = u"Menu_Restart";
inline constexpr const char16_t* kMenuOK = u"Menu_OK";
inline constexpr const char16_t* kMenuPrev = u"Menu_Prev";
inline constexpr const char16_t* kMenuNext = u"Menu_Next";
inline constexpr const char16_t* kMenuBack = u"Menu_Back";
inline constexpr const char16_t* kMenuGame1 = u"Menu_Game1";
inline constexpr const char16_t* kMenuGame2 = u"Menu_Game2";
inline constexpr const char16_t* kMenuGame3 = u"Menu_Game3";
inline constexpr const char16_t* kMenuGame4 = u"Menu_Game4";
inline constexpr const char16_t* kMenuScores = u"Menu_Scores";
inline constexpr const char16_t* kMenuLevel = u"Menu_Level";
inline constexpr const char16_t* kMenuGameOver = u"Menu_GameOver";
inline constexpr const char16_t* kMenuEnterName1 = u"Menu_EnterName1";
inline constexpr const char16_t* kMenuEnterName2 = u"Menu_EnterName2";
inline constexpr const char16_t* kMenuEnterName3 = u"Menu_EnterName3";
inline constexpr const char16_t* kMenuRev1 = u"Menu_Rev1";
inline constexpr const char16_t* kMenuRev2 = u"Menu_Rev2";
inline constexpr const char16_t* kMenuRev3 = u"Menu_Rev3";
inline constexpr const char16_t* kMenuRev4 = u"Menu_Rev4";
inline constexpr const char16_t* kMenuRev5 = u"Menu_Rev5";
inline constexpr const char16_t* kMenuSoundVolume = u"Menu_SoundVolume";
inline constexpr const char16_t* kMenuMusicVolume = u"Menu_MusicVolume";
inline constexpr const char16_t* kMenuFullScreen = u"Menu_FullScreen";
inline constexpr const char16_t* kMenuOn = u"Menu_On";
inline constexpr const char16_t* kMenuOff = u"Menu_Off";
inline constexpr const char16_t* kMenuSaveExit = u"Menu_SaveExit";
inline constexpr const char16_t* kTitleMain = u"Title_Main";
inline constexpr const char16_t* kTitleHowToPlay = u"Title_HowToPlay";
inline constexpr const char16_t* kTitleOptions = u"Title_Options";
inline constexpr const char16_t* kTitleHighScores = u"Title_HighScores";
inline constexpr const char16_t* kMenuTitle = u"Menu_Title";
inline constexpr const char16_t* kVersion = u"Version";
inline constexpr const char16_t* kHiscoreDefaultName = u"Hiscore_DefaultName";
inline constexpr const char16_t* kPostForm = u"Post_Form";
inline constexpr const char16_t* kPostName = u"Post_Name";
inline constexpr const char16_t* kPostAge = u"Post_Age";
inline constexpr const char16_t* kPostCountry = u"Post_Country";
inline constexpr const char16_t* kMenuSubmit = u"Menu_Submit";
inline constexpr const char16_t* kHelpDescr1 = u"Help_Descr1";
inline constexpr const char16_t* kHelpDescr2 = u"Help_Descr2";
inline constexpr const char16_t* kHelpDescr3 = u"Help_Descr3";
inline constexpr const char16_t* kHelpGame1Name = u"Help_Game1Name";
inline constexpr const char16_t* kHelpGame2Name = u"Help_Game2Name";
inline constexpr const char16_t* kHelpGame3Name = u"Help_Game3Name";
inline constexpr const char16_t* kHelpGame4Name = u"Help_Game4Name";
inline constexpr const char16_t* kHelpGame1Descr = u"Help_Game1Descr";
inline constexpr const char16_t* kHelpGame2Descr = u"Help_Game2Descr";
inline constexpr const char16_t* kHelpGame3Descr = u"Help_Game3Descr";
inline constexpr const char16_t* kHelpGame4Descr = u"Help_Game4Descr";
inline constexpr const char16_t* kHelpScoresTitle = u"Help_ScoresTitle";
inline constexpr const char16_t* kHelpScores = u"Help_Scores";
inline constexpr const char16_t* kHelpLevel = u"Help_Level";
inline constexpr const char16_t* kHelpLevel1 = u"Help_Level1";
inline constexpr const char16_t* kHelpLevel2 = u"Help_Level2";
inline constexpr const char16_t* kHelpLevel3 = u"Help_Level3";
inline constexpr const char16_t* kHelpBonusTitle = u"Help_BonusTitle";
inline constexpr const char16_t* kHelpBonusDescr = u"Help_BonusDescr";
inline constexpr const char16_t* kHelpBonus1Title = u"Help_Bonus1Title";
inline constexpr const char16_t* kHelpBonus1Descr = u"Help_Bonus1Descr";
inline constexpr const char16_t* kHelpBonus2Title = u"Help_Bonus2Title";
inline constexpr const char16_t* kHelpBonus2Descr = u"Help_Bonus2Descr";
inline constexpr const char16_t* kHelpBonus3Title = u"Help_Bonus3Title";
inline constexpr const char16_t* kHelpBonus3Descr = u"Help_Bonus3Descr";
inline constexpr const char16_t* kHelpBonus4Title = u"Help_Bonus4Title";
inline constexpr const char16_t* kHelpBonus4Descr = u"Help_Bonus4Descr";
inline constexpr const char16_t* kHelpBonus5Title = u"Help_Bonus5Title";
inline constexpr const char16_t* kHelpBonus5Descr = u"Help_Bonus5Descr";
inline constexpr const char16_t* kHelpBonus6Title = u"Help_Bonus6Title";
inline constexpr const char16_t* kHelpBonus6Descr = u"Help_Bonus6Descr";
inline constexpr const char16_t* kHelpBonus7Title = u"Help_Bonus7Title";
inline constexpr const char16_t* kHelpBonus7Descr = u"Help_Bonus7Descr";
inline constexpr const char16_t* kHelpGoodLuck = u"Help_GoodLuck";
inline constexpr const char16_t* kHelpVisit1 = u"Help_Visit1";
inline constexpr const char16_t* kHelpVisit2 = u"Help_Visit2";
}  // namespace TextKey

// Menu items are measured at the default select size (32), the larger of their two sizes.
inline constexpr TextUse kTextUses[] = {
    // Main menu column and the sub-page menus over the playing screen's panel.
    {TextKey::kMenuPlayGame, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuHelp, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuOptions, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuHiScores, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuExit, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuRestartGame, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuMainMenu, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuResume, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuRestart, Font::Menu, 32, 330, 0, false},
    {TextKey::kMenuOK, Font::Menu, 32, 330, 0, false},
    // Help pages' bottom row: Prev at x 130, Back at 400, Next at 670; on the game's help
    // Main menu at 300 and Play at 500 share the row with Prev and Next.
    {TextKey::kMenuPrev, Font::Menu, 32, 130, 0, false},
    {TextKey::kMenuNext, Font::Menu, 32, 130, 0, false},
    {TextKey::kMenuBack, Font::Menu, 32, 200, 0, false},
    {TextKey::kMenuMainMenu, Font::Menu, 32, 200, 0, false},
    {TextKey::kMenuPlayGame, Font::Menu, 32, 200, 0, false},
    // The four games: game choice captions, high-score tabs and the panel's game name.
    {TextKey::kMenuGame1, Font::Text, 26, 150, 0, false},
    {TextKey::kMenuGame2, Font::Text, 26, 150, 0, false},
    {TextKey::kMenuGame3, Font::Text, 26, 150, 0, false},
    {TextKey::kMenuGame4, Font::Text, 26, 150, 0, false},
    {TextKey::kMenuGame1, Font::Text, 21, 120, 0, false},
    {TextKey::kMenuGame2, Font::Text, 21, 120, 0, false},
    {TextKey::kMenuGame3, Font::Text, 21, 120, 0, false},
    {TextKey::kMenuGame4, Font::Text, 21, 120, 0, false},
    {TextKey::kMenuGame1, Font::Menu, 24, 200, 0, false},
    {TextKey::kMenuGame2, Font::Menu, 24, 200, 0, false},
    {TextKey::kMenuGame3, Font::Menu, 24, 200, 0, false},
    {TextKey::kMenuGame4, Font::Menu, 24, 200, 0, false},
    // Playing screen's panel, centred on x 690.
    {TextKey::kMenuScores, Font::Text, 32, 200, 0, false},
    {TextKey::kMenuLevel, Font::Text, 30, 200, 0, false},
    // Game over and name entry, inside the 350-pixel panel.
    {TextKey::kMenuGameOver, Font::Menu, 30, 330, 0, false},
    {TextKey::kMenuEnterName1, Font::Menu, 24, 330, 0, true},
    {TextKey::kMenuEnterName2, Font::Menu, 24, 330, 0, false},
    {TextKey::kMenuEnterName3, Font::Menu, 24, 330, 0, false},
    // Field cleared (fourth game).
    {TextKey::kMenuRev1, Font::Text, 30, 330, 0, false},
    {TextKey::kMenuRev2, Font::Text, 20, 330, 0, false},
    {TextKey::kMenuRev3, Font::Text, 20, 330, 0, false},
    {TextKey::kMenuRev4, Font::Text, 20, 330, 0, false},
    {TextKey::kMenuRev5, Font::Text, 20, 330, 0, false},
    // Options: labels left-aligned at x 175 end before the "-" items at 490.
    {TextKey::kMenuSoundVolume, Font::Text, 30, 290, 0, false},
    {TextKey::kMenuMusicVolume, Font::Text, 30, 290, 0, false},
    {TextKey::kMenuFullScreen, Font::Text, 30, 290, 0, false},
    {TextKey::kMenuOn, Font::Menu, 32, 120, 0, false},
    {TextKey::kMenuOff, Font::Menu, 32, 120, 0, false},
    {TextKey::kMenuSaveExit, Font::Menu, 32, 400, 0, false},
    // Titles at the top and the line at the bottom of the menu pages.
    {TextKey::kTitleMain, Font::Text, 36, 700, 0, false},
    {TextKey::kTitleHowToPlay, Font::Text, 36, 700, 0, false},
    {TextKey::kTitleOptions, Font::Text, 36, 700, 0, false},
    {TextKey::kTitleHighScores, Font::Text, 36, 700, 0, false},
    {TextKey::kMenuTitle, Font::Text, 12, 440, 0, false},
    {TextKey::kVersion, Font::Text, 12, 150, 0, false},
    // High-score table rows: the name at x 180, the score centred on 580.
    {TextKey::kHiscoreDefaultName, Font::Text, 30, 330, 0, false},
    // Score-posting page.
    {TextKey::kPostForm, Font::Text, 30, 700, 0, false},
    {TextKey::kPostName, Font::Text, 30, 280, 0, false},
    {TextKey::kPostAge, Font::Text, 30, 280, 0, false},
    {TextKey::kPostCountry, Font::Text, 30, 280, 0, false},
    {TextKey::kMenuSubmit, Font::Menu, 32, 300, 0, false},
    // Help pages: the box (150, 190)-(650, 550) holds titles of one line and paragraphs; the
    // bonus pages move the box's left edge to 230. Everything ends above the menu row.
    {TextKey::kHelpDescr1, Font::Text, 18, 500, 4, false},
    {TextKey::kHelpDescr2, Font::Text, 18, 500, 4, false},
    {TextKey::kHelpDescr3, Font::Text, 18, 500, 4, false},
    {TextKey::kHelpGame1Name, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpGame2Name, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpGame3Name, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpGame4Name, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpGame1Descr, Font::Text, 18, 500, 10, false},
    {TextKey::kHelpGame2Descr, Font::Text, 18, 500, 10, false},
    {TextKey::kHelpGame3Descr, Font::Text, 18, 500, 10, false},
    {TextKey::kHelpGame4Descr, Font::Text, 18, 500, 10, false},
    {TextKey::kHelpScoresTitle, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpScores, Font::Text, 18, 500, 3, false},
    {TextKey::kHelpLevel, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpLevel1, Font::Text, 18, 500, 2, false},
    {TextKey::kHelpLevel2, Font::Text, 18, 500, 2, false},
    {TextKey::kHelpLevel3, Font::Text, 18, 500, 2, false},
    {TextKey::kHelpBonusTitle, Font::Menu, 20, 500, 0, false},
    {TextKey::kHelpBonusDescr, Font::Text, 18, 500, 3, false},
    // The first bonus block stands 85 pixels above the second icon: one line of text only.
    {TextKey::kHelpBonus1Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus1Descr, Font::Text, 18, 420, 1, false},
    {TextKey::kHelpBonus2Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus2Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpBonus3Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus3Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpBonus4Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus4Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpBonus5Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus5Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpBonus6Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus6Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpBonus7Title, Font::Menu, 20, 420, 0, false},
    {TextKey::kHelpBonus7Descr, Font::Text, 18, 420, 2, false},
    {TextKey::kHelpGoodLuck, Font::Text, 30, 500, 0, false},
    {TextKey::kHelpVisit1, Font::Text, 30, 760, 0, false},
    {TextKey::kHelpVisit2, Font::Text, 30, 760, 0, false},
};

}  // namespace DataNames
