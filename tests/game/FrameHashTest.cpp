// The pictures the program shows, frame by frame: the whole program on the null host walks a fixed
// path through every page level and plays each of the four games for a while, and every frame
// it presents is hashed and compared with the hash that frame has always had. A change that
// should not change the picture (a faster blit, a cache) must leave every hash as it is; a
// change that means to change the picture records the new hashes, which the failure prints.
//
// The hash covers the low 24 bits of every pixel: the fourth byte is not part of the picture.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayedProgram.h"
#include "game/GameEpisode.h"
#include "game/app/WinMain.h"
#include "game/field/Piece.h"
#include "game/field/Playfield.h"
#include "game/pages/PageNavigation.h"

namespace {

char s_instance = 0;

struct Scene {
    const char* name;
    std::vector<uint64_t> frames;
};

// The frames each scene of the path showed, in its order (at the end of this file).
const std::vector<Scene>& ExpectedScenes();

uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint32_t pixel : pixels) hash = (hash ^ (pixel & 0x00FFFFFF)) * 0x100000001B3ull;
    return hash;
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
    const std::vector<Scene>& expectedScenes = ExpectedScenes();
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

    for (size_t i = 0; i < m_seen.size(); ++i) {
        const Scene& seen = m_seen[i];
        const Scene& expected = i < expectedScenes.size() ? expectedScenes[i] : Scene{"", {}};
        EXPECT_STREQ(seen.name, expected.name) << "scene " << i;
        bool same = seen.frames.size() == expected.frames.size();
        for (size_t f = 0; same && f < seen.frames.size(); ++f) same = seen.frames[f] == expected.frames[f];
        if (same) continue;
        std::string row = std::string("        {\"") + seen.name + "\",\n         {";
        for (size_t f = 0; f < seen.frames.size(); ++f) {
            char hex[48];
            std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "ull%s", seen.frames[f],
                          f + 1 == seen.frames.size() ? "" : (f % 4 == 3 ? ",\n          " : ", "));
            row += hex;
        }
        row += "}},";
        for (size_t f = 0; f < seen.frames.size() && f < expected.frames.size(); ++f)
            if (seen.frames[f] != expected.frames[f]) {
                ADD_FAILURE() << seen.name << ": frame " << f << " differs";
                break;
            }
        ADD_FAILURE() << seen.name << ": " << seen.frames.size() << " frames (" << expected.frames.size()
                      << " expected); as seen:\n"
                      << row;
    }
    EXPECT_EQ(m_seen.size(), expectedScenes.size()) << "scenes on the path";
}

// clang-format off
const std::vector<Scene>& ExpectedScenes() {
    static const std::vector<Scene> scenes = {
        {"main menu",
         {0xaebd5311e0229166ull, 0xca620c1c2063b02cull, 0x0cacacf76067b5edull, 0x1fb769d38f41a2bcull,
          0x88524a11dec13d80ull, 0x44f01d98dc05ed15ull, 0x231a911b116065a3ull, 0x991214396f24b5d8ull,
          0xb0856eb27b438c3cull, 0x71aaf2df5c977e22ull, 0xe88fd897094e5899ull}},
        {"help pages",
         {0xcaaea9f6d7653d91ull, 0xa2bafc74f6b1a3e8ull, 0xcae0a258607881c1ull, 0x8486e5698fab8c28ull,
          0x49b51a24c3e655a5ull, 0x9305df0a2946f6c1ull, 0xb128cc574b5d6eb3ull, 0xc77e3a01bb602e50ull,
          0x00d911471ed28a3bull, 0xa6297b0300e6caf4ull, 0xcc77cf2bc0c30fa8ull, 0xb428b232e6620bcbull,
          0xa2a8039835730f9bull, 0xaa8331f54e0d7f8bull, 0x269e85f5cd7ec671ull, 0xbaad3f6a5447914cull,
          0x028b75ae92241064ull, 0x108045b23bc1e178ull, 0xf3a0251e44d4b504ull, 0x4c673bf7a481b917ull,
          0xe43f1a6c897dcf7aull, 0x66a2a5c67bea2890ull, 0xdc5e5776368141c4ull, 0xc6adc2c9679d1beeull,
          0x7f9bd6bb003a4e1aull, 0x7f9bd6bb003a4e1aull, 0x21e8fe5ec3d508ceull, 0x21e8fe5ec3d508ceull,
          0x21e8fe5ec3d508ceull, 0x21e8fe5ec3d508ceull, 0x21e8fe5ec3d508ceull, 0x752286e6b4b0ad61ull,
          0x752286e6b4b0ad61ull, 0x752286e6b4b0ad61ull, 0x3fda8defc60202b8ull, 0x3fda8defc60202b8ull,
          0x8da4b42d3471071full, 0x8da4b42d3471071full, 0x8da4b42d3471071full, 0x8da4b42d3471071full,
          0x483f402f11730e78ull, 0xe3442d958f2354edull, 0xe3442d958f2354edull, 0xe3442d958f2354edull,
          0x1b1f56e109188af1ull, 0x1b1f56e109188af1ull, 0x55c6cc01b2294133ull, 0x9b9c245a8e588083ull,
          0x9b9c245a8e588083ull, 0x9b9c245a8e588083ull, 0x9b9c245a8e588083ull, 0x9b9c245a8e588083ull,
          0x9b9c245a8e588083ull, 0x9b9c245a8e588083ull, 0x5067455280c56cddull, 0x7e8bce3108b01d94ull,
          0xf603501700630f8eull, 0xf603501700630f8eull, 0xf603501700630f8eull}},
        {"options",
         {0x980da014b28294d8ull, 0x980da014b28294d8ull, 0xa716f3028ee099a4ull, 0x7aebfe74eb5d3526ull,
          0x7aebfe74eb5d3526ull, 0x7aebfe74eb5d3526ull, 0xbc044b14bfd963c0ull, 0xbc044b14bfd963c0ull,
          0x3ad1292064fd2e90ull, 0x3ad1292064fd2e90ull, 0x747f6b38f5d2fac8ull, 0x747f6b38f5d2fac8ull,
          0xdc05bc092cbbd3deull, 0xdc05bc092cbbd3deull, 0x5f3bab2356066384ull, 0x9fdf44a71fbffdbcull,
          0x9fdf44a71fbffdbcull, 0x9fdf44a71fbffdbcull, 0x9fdf44a71fbffdbcull}},
        {"high scores",
         {0xcee60c3494894f7bull, 0xcee60c3494894f7bull, 0x494b527da39cf5f5ull, 0x50e0783db06f5cf1ull,
          0x50e0783db06f5cf1ull, 0x50e0783db06f5cf1ull, 0x5b4d1d8f03f3c13aull, 0x5b4d1d8f03f3c13aull,
          0xeb0d895e0868c15dull, 0x2edf7b46c51b5eaaull, 0xb9d1c8799a24bc59ull, 0xb9d1c8799a24bc59ull,
          0x7fcdef35ca26c421ull, 0x7fcdef35ca26c421ull, 0x06d42afc4336e728ull, 0xee259c5f50f75133ull,
          0xa4ff00da9cdd1642ull, 0xa4ff00da9cdd1642ull, 0xe8de504757445d9bull, 0xe8de504757445d9bull,
          0x943a9f933a7e3893ull, 0x3cc8f35ba4a425bcull, 0xc73ed4f72ec46064ull, 0xc73ed4f72ec46064ull,
          0xca5d65aac11dfeecull, 0xca5d65aac11dfeecull, 0xf1495508ae0c418eull, 0xd67006ab7afd6ffeull,
          0xd67006ab7afd6ffeull, 0xd67006ab7afd6ffeull}},
        {"score posting",
         {0xb9b3c77639ee6d7aull, 0xb377556b0d661433ull, 0xb377556b0d661433ull, 0xb377556b0d661433ull,
          0xf1495508ae0c418eull, 0xd67006ab7afd6ffeull, 0xd67006ab7afd6ffeull, 0xd67006ab7afd6ffeull,
          0xd67006ab7afd6ffeull}},
        {"game choice",
         {0x1dbf8ef29b5d9775ull, 0x1dbf8ef29b5d9775ull, 0x50964e7d16e48804ull, 0x5d802d45263528cfull,
          0x5d802d45263528cfull, 0x5d802d45263528cfull, 0x2ababe0b95126a17ull, 0x2ababe0b95126a17ull,
          0x2ababe0b95126a17ull, 0xdd0dd36ef1b4236cull, 0xdd0dd36ef1b4236cull, 0xdd0dd36ef1b4236cull,
          0xc142000fb293f30eull, 0x4170ce6f7b67b481ull, 0x1dbf8ef29b5d9775ull}},
        {"lines",
         {0x1dbf8ef29b5d9775ull, 0x1dbf8ef29b5d9775ull, 0x731c2a53480d992aull, 0xdd0dd36ef1b4236cull,
          0xdd0dd36ef1b4236cull, 0xdd0dd36ef1b4236cull, 0x3c632af70c94445dull, 0x3c632af70c94445dull,
          0x48eedacbf2009812ull, 0x0cb34ddaf3bb9e28ull, 0x0cb34ddaf3bb9e28ull, 0x0cb34ddaf3bb9e28ull,
          0x2efd74f12ef24d15ull, 0x2efd74f12ef24d15ull, 0x7c70bae2d9ae0dfcull, 0x2cd7f88ccbd101a0ull,
          0x3c5bda02d4814af0ull, 0xfa98dd74ca1ddfa9ull, 0x190832903c9bd354ull, 0x17545464c95cba9eull,
          0xa74497792b545bc0ull, 0x8463999782b17e42ull, 0x0b2574635fbd1ad4ull, 0xa1f9ecfcc9e4c00eull,
          0xcf81e67cd6a77e10ull, 0x7a1a611a6e9e7b82ull, 0x313eefddeeeb07f4ull, 0x0ad25a0154c300beull,
          0x182f46d984fecf3bull, 0xae6b00c30a1fcc0full, 0xe97a7964f9919c55ull, 0x8e47a5cdd09112bbull,
          0xfed6b258952777c6ull, 0x9d4f106512252397ull, 0x2c5a55c9d2dce730ull, 0xa5b72d40528063f4ull,
          0x1dc81ce09e6d72a1ull, 0x9ce666e4d6be95c4ull, 0xcf79a30ab748952dull, 0x93cd510254647c00ull,
          0x32b5599d181da689ull, 0xf020edcbd8aaeda2ull, 0x96f7f6302f7b9bc3ull, 0x288e13c2f87afddbull,
          0xeeacda9627c44503ull, 0x288bec9aa65fc53dull, 0xeef3a861e62b84b6ull, 0x2e8f455165477463ull,
          0x530f660adca47f04ull, 0x8910756f4fd5e0ddull, 0x4d7ce790374d7d60ull, 0xf195108c7951b334ull,
          0x024f0894d74bdce7ull, 0x4d7826e331f92528ull, 0xce4e93d3b1a15c61ull, 0x60ca43eec7a5df91ull,
          0xadb2287aef94f587ull, 0xeff9ea1a8f293cf9ull, 0xa533959023d1609bull, 0x16b2c3f8bace5111ull,
          0x4a3621a75e7430dcull}},
        {"squares",
         {0x1dbf8ef29b5d9775ull, 0x1dbf8ef29b5d9775ull, 0x731c2a53480d992aull, 0x672b1c8f33b8f788ull,
          0x672b1c8f33b8f788ull, 0x0c0a7bd8e143c223ull, 0x7beaf023709a7f71ull, 0x68bec8e041c17c70ull,
          0x6368e54ace2a089dull, 0x51a67a9dfe18fed3ull, 0x51a67a9dfe18fed3ull, 0x51a67a9dfe18fed3ull,
          0x069e15cf55570a37ull, 0x069e15cf55570a37ull, 0x9612601c4f7f3d57ull, 0x9dedf46189073a7full,
          0x0a942288e8aaac20ull, 0x00401a9c1eacbcaaull, 0x4194ef32f8391d8dull, 0x759732e2debcbd4full,
          0x6ca955a056d421c9ull, 0x8858081c7a7dae0bull, 0xcab6e078d65e47adull, 0x88a7b3131fe173cfull,
          0xcd5046f408070299ull, 0xb8941047ab4a40dbull, 0x17f8e41806e68b8dull, 0x4cefc02aeea0180full,
          0x22ea41a9caa766c4ull, 0x6b3dce019e6d0b28ull, 0xa99fb7f35d8445beull, 0x1da7283c73b5fc94ull,
          0x4de9919d6eb36702ull, 0xe9136430ca89ca38ull, 0x0a9305730052aff2ull, 0xbb3d266be3357640ull,
          0x445b600410dce3a9ull, 0xdec55cf7efed5d13ull, 0xe7522c643b30b849ull, 0x97684e382fcc0a3aull,
          0x3f36b6f5aa3e9ca9ull, 0x95555ede14091e74ull, 0x98307e27d140e61cull, 0x1cab99c4ed38bfdbull,
          0x5751729d58c68cdeull, 0xcfe64fa2d8bcac9aull, 0x31c45bf9200d9b5full, 0x83624af9e1592b50ull,
          0x0c604df178cbc089ull, 0x7c33e85559bb5660ull, 0xab911060f573387bull, 0x1091dd5a567a5861ull,
          0x6a9ed5226c7f043eull, 0x75c6a39f528a799bull, 0x0db1db57c064deb3ull, 0x885f7b9665a81049ull,
          0x6b503d97aec44853ull, 0x4886668decb2ed39ull, 0x16b2c3f8bace5111ull, 0x4a3621a75e7430dcull}},
        {"swaps",
         {0x1dbf8ef29b5d9775ull, 0x1dbf8ef29b5d9775ull, 0x978fe1163022e40eull, 0x0af691d079de8595ull,
          0x408f5bf35c653a72ull, 0x8e7256b924a81606ull, 0xa91840f98a85f4f0ull, 0x894293118ea00148ull,
          0x028339b52eede648ull, 0xacbdbcbf283d256eull, 0xacbdbcbf283d256eull, 0xacbdbcbf283d256eull,
          0x262b583461c7a051ull, 0x262b583461c7a051ull, 0x748506c5aec1fae8ull, 0xe6f6d144e67745bbull,
          0x5996f7c5ec1287b7ull, 0xa856eb6008e11f0bull, 0x486bd149418ad7abull, 0xb155c0625f78bbafull,
          0x97861782f81e1079ull, 0xf3129faf34e5c65bull, 0x457f81287a264573ull, 0xf0dee55f636d53feull,
          0x65c1e20b346e2c00ull, 0xc3e1b72d722cf068ull, 0xc4587e62c5955b6eull, 0x1061bb4de8d76234ull,
          0xc94abbac174cf11eull, 0xd4f563bdd08f13e9ull, 0xd9d804b75e6f136full, 0x7a6f0ee42c362ab5ull,
          0xf6e5c5ad9f1fbf0eull, 0x4521813620e4ae0eull, 0xef42bfb7c3d225e6ull, 0x40a7399ba4a9752aull,
          0x8ef835985b79e496ull, 0xd11923f40932869aull, 0x4e67ded486bfe0d8ull, 0xd4045e1ef0aea89cull,
          0x18497191feeb559cull, 0x0966dd7fd7f973b6ull, 0x326ec6bbf08f944full, 0x2f993749ce969921ull,
          0x18e32a97bf8995cfull, 0x48c20c52c2b4fafdull, 0x71175f9a9f7d5564ull, 0x44747ecba3ec5b9full,
          0x9b0394277403cdb5ull, 0x596cd459f136a62aull, 0xaed2c1a151194ec6ull, 0x698b41fff82d97a1ull,
          0x4df909b00ee57b5cull, 0xd866084b9185d141ull, 0xa1392682bb1280f2ull, 0x35203b498b7fafbeull,
          0xa878c8cae4c15204ull, 0x6c9b58bd423a920full, 0x47d795e000a97883ull, 0x567136125141cdd3ull,
          0x9cb78c441b79ed76ull, 0x7a14f907d8c75c0dull, 0x112d02f2142e2282ull, 0xd3c7662a279d79caull,
          0x6994f3ee5b534387ull, 0x88c45ab2e65d5fd1ull, 0x62fe05b5a531dc71ull, 0x5f6fb65e3a896570ull,
          0x72f2b28a4a9c0927ull, 0xa0337e847167f3d3ull, 0x4ca75c0f73b3b06eull, 0x7b7a81a76e94cecaull,
          0xf861f0905e402cdeull, 0x87398ffce6c8256cull, 0x18cd90409a548fd6ull, 0x6786d2a791bd724dull,
          0xb2bb6907f88fe378ull, 0xd5c79623a5983622ull, 0x9c4f47688633b2aeull, 0x3b2442ba203654ceull,
          0x484b15dc167cf1cbull, 0xf752d32096d029f1ull, 0x2c4952a592eba9abull, 0x1959bc861810a404ull,
          0x52357654c430ff8aull, 0x1cac08d9ed241eefull, 0x85edb90a7d369063ull, 0x1a8858d896195160ull,
          0x3feea6eb4e3c2f9cull, 0x4389c29d35087705ull, 0xe35fbdcd06d5dcd1ull, 0x51b38bc10ec77043ull,
          0x13639b6dde8ee549ull, 0xe29205e5d8228aa3ull, 0x7951119efa39182cull, 0x03b2d73805effc45ull,
          0xb762a651c84e1bd7ull, 0x5e5fa8c09dd450f8ull, 0x1d1b128e56ae9e5aull, 0x16b2c3f8bace5111ull,
          0x4a3621a75e7430dcull}},
        {"clusters",
         {0x1dbf8ef29b5d9775ull, 0x1dbf8ef29b5d9775ull, 0x6d5a462923325008ull, 0x99c7329d027d6b1eull,
          0x4748ea0b408b4b86ull, 0xc6d6f5ec084b7680ull, 0x4b3c96936707d658ull, 0x0ff5fd248ff71160ull,
          0x90808a56f870676eull, 0xad1fc4c5579b4dd4ull, 0xad1fc4c5579b4dd4ull, 0xad1fc4c5579b4dd4ull,
          0x096c3a45fa937a57ull, 0x096c3a45fa937a57ull, 0x12ead37232537470ull, 0xa4fe8eb024bd2fd4ull,
          0x217d575fdd6b8a76ull, 0xf38a3d16fb6fa1dcull, 0x1caf79e262d3bbaeull, 0x810fc0b06eba32f4ull,
          0x98e3371d6b991e66ull, 0x9e4e3892c94a842cull, 0x04b980fa45e26ebfull, 0x36494c8ed1edb6b1ull,
          0x2ce91773d4808b75ull, 0x77c221c466434d47ull, 0x87f637ad081c2c25ull, 0x2e2803d88cd3588cull,
          0xe6efaebcd73099ccull, 0xd1b988e8b62ef662ull, 0x6cdd9c1a4c9c1465ull, 0x61a97c7813efe682ull,
          0xb3cd6bd1928e66abull, 0x43688c89b867f316ull, 0xb4c31f270cacb2d9ull, 0x96872b1c0b65a022ull,
          0x3d22591f10812072ull, 0xf5bf3d7712ff3597ull, 0x44e7cd75d6a4b5ffull, 0x4a7c3365bdabcd19ull,
          0x102d325a0dd53dcfull, 0x6a246bbb09a1abc5ull, 0x669709a0c4ac7469ull, 0x6fe70950260d5bf3ull,
          0x6eaf48f4a2ba6801ull, 0x3248c5f92b3d7d35ull, 0xbc88f69c61908d54ull, 0x3a3e1ca744172277ull,
          0x8885dba33d9437dcull, 0xbbf80465c56c689dull, 0xec4a267b643f51dbull, 0xf1ccf50c641f3a3full,
          0x3e6e77640a64f29eull, 0x24d35d86f4262212ull, 0x44ce04e9d77e630cull, 0xa6120c0b6ba8f860ull,
          0x7a1855ffb44579d0ull, 0xfaae0ef7597fef78ull, 0x8a6137198ac54c36ull, 0x4809d33f8eeff367ull,
          0x1a56c78832291fadull, 0xa0c74ac51eb88f12ull, 0x5b0b04a629408547ull, 0x5d5753ca4825357cull,
          0x464db65047219a58ull, 0x694fc7ba32bc6d7cull, 0x235918c4c55a38b2ull, 0xd34ad90eaa70a951ull,
          0xdaaaadb55f9e66c4ull, 0x888999b13d98658eull, 0x7cb7ead5fa9fb83cull, 0x3a2ed3b0040f4179ull,
          0x97b6811b1448237bull, 0x64f27e595cb43dbfull, 0x9923be8a4b5b78f8ull, 0x624793059539b9aeull,
          0x738084f9e250350cull, 0x18a1a80f49bf97daull, 0xdb50906f36d99344ull, 0x16b2c3f8bace5111ull,
          0x4a3621a75e7430dcull, 0xcee60c3494894f7bull, 0xcee60c3494894f7bull, 0xcee60c3494894f7bull,
          0xcee60c3494894f7bull, 0xcee60c3494894f7bull, 0x494b527da39cf5f5ull, 0x50e0783db06f5cf1ull,
          0x50e0783db06f5cf1ull, 0x50e0783db06f5cf1ull, 0x5c0f437cdc01b654ull, 0x5c0f437cdc01b654ull,
          0x2a7d40816cd9e573ull, 0x21228cb6adff9e9cull, 0x264b639c903067c4ull, 0x264b639c903067c4ull,
          0x264b639c903067c4ull, 0x264b639c903067c4ull}},
    };
    return scenes;
}
// clang-format on

}  // namespace
