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

inline constexpr SoundUse kSounds[] = {
    {"line_delete2", false},  // a line or group removed
    {"cheers", false},        // a qualifying score; the field cleared
    {"next_level1", false},   // the level rises
    {"bonuce", false},        // a bonus piece arrives
    {"ALERT", true},          // few free cells left
    {"clock2", true},         // the Clock bonus holds the next arrival
    {"bomb1", false},         // the Bomb bonus
    {"color_delete", false},  // the Rainbow bonus
    {"switch", false},        // the Switch bonus
    {"pilesos", false},       // each broom of the Metla bonus
    {"tornado", true},        // the Fireball bonus while it flies
    {"money1", false},        // the Coin bonus
    {"move_menu", false},     // the mouse enters a menu item
    {"select_menu", false},   // a menu item is chosen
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

inline constexpr ActionUse kPieceActions[] = {
    {"Stay", nullptr, false},
    {"Move", nullptr, false},
    {"Select", nullptr, false},
    {"Appear", kAppearEndEvent, false},
    {"Disappear", kDisappearEndEvent, false},
    {"Activate", kActivateEndEvent, true},
};

// Sprites the game's pages draw from the AniGifs library by name. The frames of a sheet are
// cells of one size; a sprite drawn whole has exactly one frame. A size of 0 is any size.
// keyed is false for the one sprite drawn without its colour key.
struct SpriteUse {
    const char* name;
    int minFrames;
    int maxFrames;
    int frameWidth;
    int frameHeight;
    bool keyed;
};

inline constexpr SpriteUse kSprites[] = {
    {"kursor", 1, 1, 0, 0, true},        // the mouse cursor in full screen, top-left on the mouse
    {"begunok", 1, 1, 0, 0, true},       // the menu pages' runner
    {"b1", 1, 1, 0, 0, true},            // sways under the playing screen's panel
    {"Red", 1, 1, 0, 0, true},           // the level-up blink
    {"Combo", 1, 1, 0, 0, true},         // the target pattern matched
    {"new menu", 1, 1, 380, 293, true},  // the sub-pages' panel: a body and its edge strip
    {"Butmenu01", 1, 1, 137, 54, true},  // the in-game menu button, and hovered
    {"Butmenu02", 1, 1, 137, 54, true},
    {"DISAPPEAR", 1, 1, 25, 25, true},  // cell markers: a bonus, then the colours 1 to 6
    {"DISAPPEARG", 1, 1, 25, 25, true},
    {"DISAPPEARP", 1, 1, 25, 25, true},
    {"DISAPPEARO", 1, 1, 25, 25, true},
    {"DISAPPEARB", 1, 1, 25, 25, true},
    {"DISAPPEARR", 1, 1, 25, 25, true},
    {"DISAPPEARY", 1, 1, 25, 25, true},
    {"quarta", 1, 1, 74, 74, false},  // the help pages' icon frame
    {"clocks", 8, 16, 50, 50, true},  // the help pages' icons, 16 frames to a row
    {"BOMB_app", 5, 16, 50, 50, true},
    {"COLORCUT2", 8, 16, 50, 50, true},
    {"sphere", 4, 16, 50, 50, true},
    {"Switch", 5, 16, 50, 50, true},
    {"coin", 24, 32, 50, 50, true},
    {"metla_new", 8, 16, 50, 50, true},
    {"s_r_app", 3, 3, 15, 15, true},  // the demonstrations: red, green and yellow pieces
    {"s_g_app", 3, 3, 15, 15, true},  // growing in three frames, blinking in two
    {"s_y_app", 3, 3, 15, 15, true},
    {"s_r_sel", 2, 2, 15, 15, true},
    {"s_g_sel", 2, 2, 15, 15, true},
    {"s_y_sel", 2, 2, 15, 15, true},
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

// Menu items are measured at the default select size (32), the larger of their two sizes.
inline constexpr TextUse kTextUses[] = {
    // Main menu column and the sub-page menus over the playing screen's panel.
    {u"Menu_PlayGame", Font::Menu, 32, 330, 0, false},
    {u"Menu_Help", Font::Menu, 32, 330, 0, false},
    {u"Menu_Options", Font::Menu, 32, 330, 0, false},
    {u"Menu_HiScores", Font::Menu, 32, 330, 0, false},
    {u"Menu_Exit", Font::Menu, 32, 330, 0, false},
    {u"Menu_RestartGame", Font::Menu, 32, 330, 0, false},
    {u"Menu_MainMenu", Font::Menu, 32, 330, 0, false},
    {u"Menu_Resume", Font::Menu, 32, 330, 0, false},
    {u"Menu_Restart", Font::Menu, 32, 330, 0, false},
    {u"Menu_OK", Font::Menu, 32, 330, 0, false},
    // Help pages' bottom row: Prev at x 130, Back at 400, Next at 670; on the game's help
    // Main menu at 300 and Play at 500 share the row with Prev and Next.
    {u"Menu_Prev", Font::Menu, 32, 130, 0, false},
    {u"Menu_Next", Font::Menu, 32, 130, 0, false},
    {u"Menu_Back", Font::Menu, 32, 200, 0, false},
    {u"Menu_MainMenu", Font::Menu, 32, 200, 0, false},
    {u"Menu_PlayGame", Font::Menu, 32, 200, 0, false},
    // The four games: game choice captions, high-score tabs and the panel's game name.
    {u"Menu_Game1", Font::Text, 26, 150, 0, false},
    {u"Menu_Game2", Font::Text, 26, 150, 0, false},
    {u"Menu_Game3", Font::Text, 26, 150, 0, false},
    {u"Menu_Game4", Font::Text, 26, 150, 0, false},
    {u"Menu_Game1", Font::Text, 21, 120, 0, false},
    {u"Menu_Game2", Font::Text, 21, 120, 0, false},
    {u"Menu_Game3", Font::Text, 21, 120, 0, false},
    {u"Menu_Game4", Font::Text, 21, 120, 0, false},
    {u"Menu_Game1", Font::Menu, 24, 200, 0, false},
    {u"Menu_Game2", Font::Menu, 24, 200, 0, false},
    {u"Menu_Game3", Font::Menu, 24, 200, 0, false},
    {u"Menu_Game4", Font::Menu, 24, 200, 0, false},
    // Playing screen's panel, centred on x 690.
    {u"Menu_Scores", Font::Text, 32, 200, 0, false},
    {u"Menu_Level", Font::Text, 30, 200, 0, false},
    // Game over and name entry, inside the 350-pixel panel.
    {u"Menu_GameOver", Font::Menu, 30, 330, 0, false},
    {u"Menu_EnterName1", Font::Menu, 24, 330, 0, true},
    {u"Menu_EnterName2", Font::Menu, 24, 330, 0, false},
    {u"Menu_EnterName3", Font::Menu, 24, 330, 0, false},
    // Field cleared (fourth game).
    {u"Menu_Rev1", Font::Text, 30, 330, 0, false},
    {u"Menu_Rev2", Font::Text, 20, 330, 0, false},
    {u"Menu_Rev3", Font::Text, 20, 330, 0, false},
    {u"Menu_Rev4", Font::Text, 20, 330, 0, false},
    {u"Menu_Rev5", Font::Text, 20, 330, 0, false},
    // Options: labels left-aligned at x 175 end before the "-" items at 490.
    {u"Menu_SoundVolume", Font::Text, 30, 290, 0, false},
    {u"Menu_MusicVolume", Font::Text, 30, 290, 0, false},
    {u"Menu_FullScreen", Font::Text, 30, 290, 0, false},
    {u"Menu_On", Font::Menu, 32, 120, 0, false},
    {u"Menu_Off", Font::Menu, 32, 120, 0, false},
    {u"Menu_SaveExit", Font::Menu, 32, 400, 0, false},
    // Titles at the top and the line at the bottom of the menu pages.
    {u"Title_Main", Font::Text, 36, 700, 0, false},
    {u"Title_HowToPlay", Font::Text, 36, 700, 0, false},
    {u"Title_Options", Font::Text, 36, 700, 0, false},
    {u"Title_HighScores", Font::Text, 36, 700, 0, false},
    {u"Menu_Title", Font::Text, 12, 440, 0, false},
    {u"Version", Font::Text, 12, 150, 0, false},
    // High-score table rows: the name at x 180, the score centred on 580.
    {u"Hiscore_DefaultName", Font::Text, 30, 330, 0, false},
    // Score-posting page.
    {u"Post_Form", Font::Text, 30, 700, 0, false},
    {u"Post_Name", Font::Text, 30, 280, 0, false},
    {u"Post_Age", Font::Text, 30, 280, 0, false},
    {u"Post_Country", Font::Text, 30, 280, 0, false},
    {u"Menu_Submit", Font::Menu, 32, 300, 0, false},
    // Help pages: the box (150, 190)-(650, 550) holds titles of one line and paragraphs; the
    // bonus pages move the box's left edge to 230. Everything ends above the menu row.
    {u"Help_Descr1", Font::Text, 18, 500, 4, false},
    {u"Help_Descr2", Font::Text, 18, 500, 4, false},
    {u"Help_Descr3", Font::Text, 18, 500, 4, false},
    {u"Help_Game1Name", Font::Menu, 20, 500, 0, false},
    {u"Help_Game2Name", Font::Menu, 20, 500, 0, false},
    {u"Help_Game3Name", Font::Menu, 20, 500, 0, false},
    {u"Help_Game4Name", Font::Menu, 20, 500, 0, false},
    {u"Help_Game1Descr", Font::Text, 18, 500, 10, false},
    {u"Help_Game2Descr", Font::Text, 18, 500, 10, false},
    {u"Help_Game3Descr", Font::Text, 18, 500, 10, false},
    {u"Help_Game4Descr", Font::Text, 18, 500, 10, false},
    {u"Help_ScoresTitle", Font::Menu, 20, 500, 0, false},
    {u"Help_Scores", Font::Text, 18, 500, 3, false},
    {u"Help_Level", Font::Menu, 20, 500, 0, false},
    {u"Help_Level1", Font::Text, 18, 500, 2, false},
    {u"Help_Level2", Font::Text, 18, 500, 2, false},
    {u"Help_Level3", Font::Text, 18, 500, 2, false},
    {u"Help_BonusTitle", Font::Menu, 20, 500, 0, false},
    {u"Help_BonusDescr", Font::Text, 18, 500, 3, false},
    // The first bonus block stands 85 pixels above the second icon: one line of text only.
    {u"Help_Bonus1Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus1Descr", Font::Text, 18, 420, 1, false},
    {u"Help_Bonus2Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus2Descr", Font::Text, 18, 420, 2, false},
    {u"Help_Bonus3Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus3Descr", Font::Text, 18, 420, 2, false},
    {u"Help_Bonus4Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus4Descr", Font::Text, 18, 420, 2, false},
    {u"Help_Bonus5Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus5Descr", Font::Text, 18, 420, 2, false},
    {u"Help_Bonus6Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus6Descr", Font::Text, 18, 420, 2, false},
    {u"Help_Bonus7Title", Font::Menu, 20, 420, 0, false},
    {u"Help_Bonus7Descr", Font::Text, 18, 420, 2, false},
    {u"Help_GoodLuck", Font::Text, 30, 500, 0, false},
    {u"Help_Visit1", Font::Text, 30, 760, 0, false},
    {u"Help_Visit2", Font::Text, 30, 760, 0, false},
};

}  // namespace DataNames
