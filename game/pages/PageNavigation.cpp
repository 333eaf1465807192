#include "game/pages/PageNavigation.h"

std::string g_helpReturnLevel;
std::string g_optionsReturnLevel;
std::string g_hiScoresReturnLevel;
int32_t g_hiScoresTab = 0;
