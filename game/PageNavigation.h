#pragma once
// Where the front-end pages return to and which high-score tab they show. The game's sub-pages
// and the menu pages set these before they change to the help, options or high-score levels.

#include <cstdint>
#include <string>

// Plain names of the levels that the help, options and high-score pages go back to.
extern std::string g_helpReturnLevel;
extern std::string g_optionsReturnLevel;
extern std::string g_hiScoresReturnLevel;
// The high-score tab shown, 0 to 3.
extern int32_t g_hiScoresTab;

namespace PageLevels {
inline constexpr const char* kMainMenu = "Level_00_00";
inline constexpr const char* kGameSelect = "Level_00_01";
inline constexpr const char* kHelp = "Level_00_02";
inline constexpr const char* kOptions = "Level_00_03";
inline constexpr const char* kPlay = "Level_01_00";
inline constexpr const char* kPlayGame4 = "Level_02_00";
inline constexpr const char* kPostScore = "Level_01_02";
inline constexpr const char* kHighScores[4] = {"Level_02_02", "Level_02_03", "Level_02_04", "Level_02_05"};
}  // namespace PageLevels

// DirectInput scan codes of the menus' hotkeys.
namespace ScanCode {
inline constexpr uint8_t kEscape = 1;
inline constexpr uint8_t kUp = 200;
inline constexpr uint8_t kPageUp = 201;
inline constexpr uint8_t kLeft = 203;
inline constexpr uint8_t kRight = 205;
inline constexpr uint8_t kDown = 208;
inline constexpr uint8_t kPageDown = 209;
}  // namespace ScanCode
