#pragma once
// Where the front-end pages return to and which high-score tab they show. The game's sub-pages
// and the menu pages set these before they change to the help, options or high-score levels.

#include <cstdint>
#include <string>

// Plain names of the levels that the help, options and high-score pages go back to; the page
// levels themselves are named in game/DataNames.h.
extern std::string g_helpReturnLevel;
extern std::string g_optionsReturnLevel;
extern std::string g_hiScoresReturnLevel;
// The high-score tab shown, 0 to 3.
extern int32_t g_hiScoresTab;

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
