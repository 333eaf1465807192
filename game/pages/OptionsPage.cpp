#include "game/pages/OptionsPage.h"

#include <algorithm>
#include <cstring>

#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/app/EntryFlags.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuPages.h"
#include "game/menus/MenuRunner.h"
#include "game/menus/PageTexts.h"
#include "game/menus/TextDrawing.h"
#include "game/pages/PageNavigation.h"
#include "host/audio/AudioLibrary.h"
#include "platform/IniFile.h"
#include "platform/SoundServer.h"
#include "platform/TextTable.h"

namespace OptionsPage {
namespace {

constexpr const char* kPage = "option";

// The volumes as they were when the page was entered: Escape gives them back when the settings
// hold none.
int s_enteredSoundVolume = 0;
int s_enteredMusicVolume = 0;

int Step(int volume, int delta) {
    return std::clamp(volume + delta, 0, 100);
}

void ApplyMusicVolume() {
    if (SoundServer::CurrentTrack && SoundServer::CurrentTrack->channel)
        host::audio::ChannelSetVolume(SoundServer::CurrentTrack->channel, SoundServer::MusicVolume);
}

int32_t StoredFullscreen() {
    int32_t value = 1;
    if (!Settings.ReadRegistryDword(value, "fullscreen")) value = 1;
    return value;
}

void ReadBackVolume(int* volume, const char* name, int entered) {
    int32_t stored = 0;
    *volume = Settings.ReadRegistryDword(stored, name) ? std::clamp(stored, 0, 100) : entered;
}

void Leave() {
    Menu::Poll("", -1);
    GameEpisode::ChangeLevel(g_optionsReturnLevel.c_str());
}

bool Hovered(size_t a, size_t b) {
    const auto& items = Menu::CurrentItems();
    return (a < items.size() && items[a].hover) || (b < items.size() && items[b].hover);
}

}  // namespace

void BuildMenu() {
    Menu::AddTextItem(kPage, 590, 260, u"+", 2, 0, true);
    Menu::AddTextItem(kPage, 490, 260, u"-", 3, 0, true);
    Menu::AddTextItem(kPage, 590, 210, u"+", 5, 0, true);
    Menu::AddTextItem(kPage, 490, 210, u"-", 6, 0, true);
    Menu::AddTextItem(kPage, 540, 310, TextTable::Lookup(DataNames::TextKey::kMenuOff), 8, 0, true);
    Menu::AddTextItem(kPage, 400, 510, TextTable::Lookup(DataNames::TextKey::kMenuSaveExit), 7, 0, false);
    Menu::AddTextItem(kPage, 800, 600, u"", 10, ScanCode::kEscape, false);
}

void Update(int32_t, FrameInfo*) {
    if (std::strcmp(Menu::CurrentPage(), kPage) != 0) {
        s_enteredSoundVolume = SoundServer::SoundVolume;
        s_enteredMusicVolume = SoundServer::MusicVolume;
    }
    const int id = Menu::Poll(kPage, -1);
    const int32_t f = StoredFullscreen();
    auto& items = Menu::CurrentItems();
    if (items.size() >= 5)
        items[4].text = PageTexts::Get(f ? DataNames::TextKey::kMenuOn : DataNames::TextKey::kMenuOff);
    switch (id) {
        case 2:
            SoundServer::SoundVolume = Step(SoundServer::SoundVolume, 10);
            break;
        case 3:
            SoundServer::SoundVolume = Step(SoundServer::SoundVolume, -10);
            break;
        case 5:
            SoundServer::MusicVolume = Step(SoundServer::MusicVolume, 10);
            ApplyMusicVolume();
            break;
        case 6:
            SoundServer::MusicVolume = Step(SoundServer::MusicVolume, -10);
            ApplyMusicVolume();
            break;
        case 8:
            Settings.WriteRegistryDword(f ? 0u : 1u, "fullscreen");
            break;
        case 7:
            if ((f != 0) != (Graphics::Fullscreen != 0)) g_videoRestart = true;
            Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::SoundVolume), "SoundVolume");
            Settings.WriteRegistryDword(static_cast<uint32_t>(SoundServer::MusicVolume), "MusicVolume");
            Leave();
            break;
        case 10:
            Settings.WriteRegistryDword(static_cast<uint32_t>(Graphics::Fullscreen), "fullscreen");
            ReadBackVolume(&SoundServer::SoundVolume, "SoundVolume", s_enteredSoundVolume);
            ReadBackVolume(&SoundServer::MusicVolume, "MusicVolume", s_enteredMusicVolume);
            Leave();
            break;
        default:
            break;
    }
}

void Draw(Surface* target) {
    MenuRunner::Draw(target, -1);
    MenuPages::DrawTitle(target, DataNames::TextKey::kTitleOptions);
    MenuPages::DrawFooter(target);
    if (Menu::CurrentItems().empty()) return;
    const uint32_t soundColour = Hovered(0, 1) ? 0xFFFFFF00 : 0xFFFFFFFF;
    const uint32_t musicColour = Hovered(2, 3) ? 0xFFFFFF00 : 0xFFFFFFFF;
    const uint32_t modeColour = Hovered(4, 4) ? 0xFFFFFF00 : 0xFFFFFFFF;
    DrawTextCached(target, &TextFont, 30, kAlignLeft, 175, 259, soundColour,
                   PageTexts::Get(DataNames::TextKey::kMenuSoundVolume));
    DrawTextCached(target, &TextFont, 30, kAlignLeft, 175, 209, musicColour,
                   PageTexts::Get(DataNames::TextKey::kMenuMusicVolume));
    DrawTextCached(target, &TextFont, 30, kAlignLeft, 175, 309, modeColour,
                   PageTexts::Get(DataNames::TextKey::kMenuFullScreen));
    DrawTextDirect(target, &TextFont, 30, kAlignCentre, 540, 259, soundColour, u"%d",
                   SoundServer::SoundVolume);
    DrawTextDirect(target, &TextFont, 30, kAlignCentre, 540, 209, musicColour, u"%d",
                   SoundServer::MusicVolume);
    Menu::Draw(target);
}

}  // namespace OptionsPage
