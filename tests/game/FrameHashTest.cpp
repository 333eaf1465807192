// The pictures the program shows, frame by frame: the whole program on the null host walks a fixed
// path through every page level and plays each of the four games for a while, and every frame
// it presents is hashed and compared with the hash that frame has always had, kept in
// FrameHashes.txt beside this file. A change that should not change the picture (a faster blit, a
// cache) must leave every hash as it is; a change that means to change the picture records the
// hashes again, with the command that every failure names:
//   cmake --build build --target record-frame-hashes
//
// The hash covers the low 24 bits of every pixel: the fourth byte is not part of the picture.
//
// The text is drawn by the system's FreeType from the run folder's fonts, which are copies of
// Debian's font files: an update of either may change the pictures with no change here. So the
// record names FreeType's version and a hash of each font file beside the frames, and where this
// machine's differ, the test fails saying that, whether or not the pictures changed with them.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedProgram.h"
#include "TestSupport.h"
#include "game/DataNames.h"
#include "game/GameEpisode.h"
#include "game/app/WinMain.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/pages/PageNavigation.h"

namespace {

char s_instance = 0;

constexpr const char* kRecordPath = MORVESSA_SOURCE_DIR "/tests/game/FrameHashes.txt";
// Set (to anything) by the command below: the test writes the record instead of comparing.
constexpr const char* kRecordVariable = "MORVESSA_RECORD_FRAME_HASHES";
constexpr const char* kRecordCommand = "cmake --build " MORVESSA_BINARY_DIR " --target record-frame-hashes";

struct Scene {
    std::string name;
    std::vector<uint64_t> frames;
};

// One thing the pictures were drawn with, such as {"freetype", "2.12.1"}.
struct DrawnWith {
    std::string what, value;
};

struct Record {
    std::vector<DrawnWith> drawnWith;
    std::vector<Scene> scenes;
};

// FNV-1a, 64 bits: of the pictures pixel by pixel, of the font files byte by byte.
constexpr uint64_t kHashStart = 0xCBF29CE484222325ull;
constexpr uint64_t kHashPrime = 0x100000001B3ull;

uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t hash = kHashStart;
    for (uint32_t pixel : pixels) hash = (hash ^ (pixel & 0x00FFFFFF)) * kHashPrime;
    return hash;
}

uint64_t FileHash(const std::string& bytes) {
    uint64_t hash = kHashStart;
    for (char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * kHashPrime;
    return hash;
}

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// FreeType's version as the program runs it, and each font file the program loads, by its path
// in the run folder at `folder`.
std::vector<DrawnWith> DrawnWithHere(const std::filesystem::path& folder) {
    std::vector<DrawnWith> drawnWith;
    FT_Library library = nullptr;
    FT_Int major = 0, minor = 0, patch = 0;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
    }
    drawnWith.push_back(
        {"freetype", std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch)});
    for (std::string path : {DataNames::kMenuFontPath, DataNames::kTextFontPath}) {
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::string bytes = testing_support::ReadFile(folder / path);
        drawnWith.push_back({"font " + path, bytes.empty() ? "missing" : Hex(FileHash(bytes))});
    }
    return drawnWith;
}

// The record: comment lines (#), then one line per thing the pictures were drawn with, its value
// the line's last word, then each scene as a line "scene NAME" followed by its frames' hashes.
bool ReadRecord(Record* record, std::string* problem) {
    std::ifstream in(kRecordPath);
    if (!in) return *problem = "there is no record", false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("scene ", 0) == 0) {
            record->scenes.push_back(Scene{line.substr(6), {}});
            continue;
        }
        if (record->scenes.empty()) {
            const size_t last = line.find_last_of(' ');
            if (last == std::string::npos)
                return *problem = "line " + std::to_string(number) + " names no value", false;
            record->drawnWith.push_back({line.substr(0, last), line.substr(last + 1)});
            continue;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            char* end = nullptr;
            const uint64_t hash = std::strtoull(word.c_str(), &end, 16);
            if (word.size() != 16 || *end != 0)
                return *problem = "line " + std::to_string(number) + " holds \"" + word + "\", not a hash",
                       false;
            record->scenes.back().frames.push_back(hash);
        }
    }
    return true;
}

bool WriteRecord(const Record& record) {
    std::ofstream out(kRecordPath, std::ios::trunc);
    out << "# The frames of FrameHashTest.cpp, scene by scene, and FreeType's version and the hash of each\n"
           "# font file they were drawn with. Written by the test on the command\n"
           "#   cmake --build build --target record-frame-hashes\n"
           "# when pictures are meant to change, or FreeType or the fonts have changed; never by hand.\n";
    for (const DrawnWith& entry : record.drawnWith) out << entry.what << ' ' << entry.value << '\n';
    for (const Scene& scene : record.scenes) {
        out << "scene " << scene.name << '\n';
        for (size_t f = 0; f < scene.frames.size(); ++f)
            out << Hex(scene.frames[f]) << (f + 1 == scene.frames.size() || f % 4 == 3 ? '\n' : ' ');
    }
    return static_cast<bool>(out.flush());
}

// What differs between the record's list of what drew the pictures and this machine's, one line
// each; empty where nothing does.
std::string DrawnWithChanges(const std::vector<DrawnWith>& recorded, const std::vector<DrawnWith>& here) {
    std::string changes;
    for (const DrawnWith& now : here) {
        const auto was = std::find_if(recorded.begin(), recorded.end(),
                                      [&](const DrawnWith& entry) { return entry.what == now.what; });
        if (was == recorded.end())
            changes += "  " + now.what + ": not recorded, here " + now.value + "\n";
        else if (was->value != now.value)
            changes += "  " + now.what + ": recorded " + was->value + ", here " + now.value + "\n";
    }
    for (const DrawnWith& was : recorded)
        if (std::none_of(here.begin(), here.end(),
                         [&](const DrawnWith& entry) { return entry.what == was.what; }))
            changes += "  " + was.what + ": recorded " + was.value + ", not here\n";
    return changes;
}

// How a scene seen differs from the one recorded at its place; empty where it does not.
std::string SceneChange(const Scene& seen, const Scene* recorded) {
    if (!recorded) return seen.name + ": a scene the record does not have";
    if (seen.name != recorded->name) return seen.name + ": the record has \"" + recorded->name + "\" here";
    for (size_t f = 0; f < seen.frames.size() && f < recorded->frames.size(); ++f)
        if (seen.frames[f] != recorded->frames[f])
            return seen.name + ": frame " + std::to_string(f) + " differs (" +
                   std::to_string(seen.frames.size()) + " frames, " +
                   std::to_string(recorded->frames.size()) + " recorded)";
    if (seen.frames.size() != recorded->frames.size())
        return seen.name + ": " + std::to_string(seen.frames.size()) + " frames, " +
               std::to_string(recorded->frames.size()) + " recorded";
    return "";
}

class FrameHash : public testing_support::PlayedProgram {
  protected:
    void Begin(const char* name) { m_seen.push_back(Scene{name, {}}); }
    // Every picture joins the current scene.
    void FrameDrawn() override {
        ASSERT_FALSE(m_seen.empty());
        m_seen.back().frames.push_back(PictureHash(Display()->Frame()));
    }
    void MoveTo(int x, int y) {
        int mx = 0, my = 0;
        Input::GetMousePosition(&mx, &my);
        input.Add(clock->Milliseconds() + 5, Kind::MouseMove, x - mx, y - my);
        Frame();
    }
    // The first settled colour piece that has a neighbour of its colour to its right or below.
    static bool GroupCell(CellPos* out) {
        for (int x = 0; x < g_fieldWidth; ++x)
            for (int y = 0; y < g_fieldHeight; ++y) {
                const int kind = g_playfield.grid[x][y];
                if (kind <= 0 || kind >= kFirstBonusKind) continue;
                if ((x + 1 < g_fieldWidth && g_playfield.grid[x + 1][y] == kind) ||
                    (y + 1 < g_fieldHeight && g_playfield.grid[x][y + 1] == kind))
                    return *out = CellPos{x, y}, true;
            }
        return false;
    }

    // From the main menu: the game choice, the game's starting help page, then the game.
    void StartGame(int item, const char* level) {
        ClickItem(1);
        ASSERT_EQ(Level(), "Level_00_01");
        Frames(2);
        ClickItem(item);
        ASSERT_EQ(Level(), "Level_00_02");
        Frames(2);
        ClickItem(7);
        ASSERT_EQ(Level(), level);
    }
    // The in-game menu slides in; its main-menu item leaves the game.
    void LeaveGame() {
        PressKey(ScanCode::kEscape);
        Frames(8, 80);
        ClickItem(5);
    }

    std::vector<Scene> m_seen;
};

TEST_F(FrameHash, EveryPageAndEveryGameShowTheirPicturesFrameByFrame) {
    const bool recording = std::getenv(kRecordVariable) != nullptr;
    Record record;
    std::string problem;
    if (!recording) {
        ASSERT_TRUE(ReadRecord(&record, &problem))
            << kRecordPath << ": " << problem << "; record the hashes with:\n  " << kRecordCommand;
    }
    int exitCode = 99;
    ASSERT_TRUE(Entry::StartUp(&s_instance, 1, &exitCode));
    ASSERT_NE(Display(), nullptr);

    Begin("main menu");
    Frames(6, 40);
    MoveTo(400, 290);
    Frames(4, 40);

    Begin("help pages");
    ClickItem(2);
    ASSERT_EQ(Level(), "Level_00_02");
    for (int page = 0; page < 10; ++page) {
        Frames(2, 60);
        PressKey(ScanCode::kPageDown);
    }
    PressKey(ScanCode::kEscape);
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);

    Begin("options");
    ClickItem(3);
    ASSERT_EQ(Level(), "Level_00_03");
    Frames(2);
    ClickItem(3);
    ClickItem(6);
    PressKey(ScanCode::kEscape);
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);

    Begin("high scores");
    ClickItem(4);
    ASSERT_EQ(Level(), "Level_02_02");
    for (int tab = 2; tab <= 4; ++tab) {
        Frames(2);
        ClickItem(tab);
    }
    Frames(2);
    ClickItem(5);
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);

    Begin("score posting");
    g_hiScoresReturnLevel = "Level_00_00";
    GameEpisode::ChangeLevel("Level_01_02");
    Frames(4, 40);
    PressKey(ScanCode::kEscape);
    Frames(2);
    ASSERT_EQ(Level(), "Level_00_00");

    Begin("game choice");
    ClickItem(1);
    ASSERT_EQ(Level(), "Level_00_01");
    Frames(8, 70);
    PressKey(ScanCode::kEscape);
    ASSERT_EQ(Level(), "Level_00_00");

    // Lines: pieces arrive; one is picked and sent to a free cell, its goal marked on the way.
    Begin("lines");
    StartGame(1, "Level_01_00");
    Frames(12, 90);
    Piece* piece = PieceIn(PieceState::Stay);
    ASSERT_NE(piece, nullptr);
    ClickCell(piece->cell);
    CellPos to{};
    ASSERT_TRUE(ReachableEmptyCell(piece, &to));
    ClickCell(to);
    Frames(10, 30);
    LeaveGame();
    ASSERT_EQ(Level(), "Level_00_00");

    // Squares: the same moves, then long enough for the target pattern to show.
    Begin("squares");
    StartGame(2, "Level_01_00");
    Frames(12, 90);
    piece = PieceIn(PieceState::Stay);
    ASSERT_NE(piece, nullptr);
    ClickCell(piece->cell);
    ASSERT_TRUE(ReachableEmptyCell(piece, &to));
    ClickCell(to);
    Frames(6, 30);
    Frames(3, 4000);
    LeaveGame();
    ASSERT_EQ(Level(), "Level_00_00");

    // Swaps: a piece picked and swapped with its right-hand neighbour.
    Begin("swaps");
    StartGame(3, "Level_01_00");
    Frames(14, 90);
    for (int i = 0; i < 100 && !PieceIn(PieceState::Stay); ++i) Frame(90);
    piece = PieceIn(PieceState::Stay);
    ASSERT_NE(piece, nullptr);
    const CellPos from = piece->cell;
    ClickCell(from);
    ClickCell(CellPos{from.x + 1 < g_fieldWidth ? from.x + 1 : from.x - 1, from.y});
    Frames(8, 30);
    LeaveGame();
    ASSERT_EQ(Level(), "Level_00_00");

    // Clusters: the full field of 400 pieces through the item cache; a group goes and the
    // columns close; leaving with a score asks for a name, and the scores show it.
    Begin("clusters");
    StartGame(4, "Level_02_00");
    Frames(6, 40);
    CellPos group{};
    ASSERT_TRUE(GroupCell(&group));
    ClickCell(group);
    Frames(16, 40);
    ASSERT_TRUE(GroupCell(&group));
    ClickCell(group);
    Frames(8, 40);
    LeaveGame();
    Frames(4, 40);
    for (uint8_t key : {0x1E, 0x30, 0x1C}) PressKey(key);  // "ab", then Return confirms the name
    ASSERT_EQ(Level(), "Level_00_00");
    Frames(2);
    ClickItem(4);
    Frames(2);
    ClickItem(4);
    ASSERT_EQ(Level(), "Level_02_05");
    Frames(4, 40);

    const std::vector<DrawnWith> drawnWith = DrawnWithHere(dir.path());
    if (recording) {
        ASSERT_TRUE(WriteRecord(Record{drawnWith, m_seen})) << "cannot write " << kRecordPath;
        std::cout << "recorded " << m_seen.size() << " scenes in " << kRecordPath << "\n";
        return;
    }

    std::string scenes;  // one line for each scene that differs
    for (size_t i = 0; i < m_seen.size(); ++i) {
        const std::string change =
            SceneChange(m_seen[i], i < record.scenes.size() ? &record.scenes[i] : nullptr);
        if (!change.empty()) scenes += "  " + change + "\n";
    }
    for (size_t i = m_seen.size(); i < record.scenes.size(); ++i)
        scenes += "  " + record.scenes[i].name + ": a recorded scene the path no longer shows\n";

    const std::string changes = DrawnWithChanges(record.drawnWith, drawnWith);
    if (!changes.empty()) {
        ADD_FAILURE() << "The frame hashes of " << kRecordPath
                      << " were drawn with another FreeType or other fonts than this machine has:\n"
                      << changes
                      << (scenes.empty() ? "Every frame has its recorded hash all the same.\n"
                                         : "The pictures differ, which may be for that alone:\n" + scenes)
                      << "Once the pictures are right, record the hashes and what drew them again with:\n  "
                      << kRecordCommand;
    } else if (!scenes.empty()) {
        ADD_FAILURE() << "Pictures differ from those recorded in " << kRecordPath << ":\n"
                      << scenes << "If the pictures are meant to change, record the hashes again with:\n  "
                      << kRecordCommand;
    }
}

}  // namespace
