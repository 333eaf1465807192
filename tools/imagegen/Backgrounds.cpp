#include "tools/imagegen/Backgrounds.h"

#include <cmath>

#include "game/pages/GameChoiceLayout.h"
#include "tools/imagegen/Painters.h"

namespace ImageGen {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Light sky above y 120, the change to deep blue by y 175, darker towards the bottom line.
void PaintMenuBase(Image& image, std::uint32_t seed, std::uint32_t accent) {
    FillVerticalGradient(image,
                         {{0, 0xF4F8FB}, {118, 0xD6E7F2}, {178, 0x2F6385}, {420, 0x1B425E}, {600, 0x0F283D}});
    WaveBand(image, 150.0, 6.0, 70.0, seed * 0.7, 9.0, FromHex(0xFFFFFF), 0.18);
    WaveBand(image, 162.0, 5.0, 55.0, seed * 1.3, 6.0, FromHex(accent), 0.22);
    Random random(seed);
    for (int i = 0; i < 26; ++i) {
        const double x = random.Next() * kWidth;
        const double y = 200.0 + random.Next() * 380.0;
        const double radius = 18.0 + random.Next() * 60.0;
        const double alpha = 0.04 + random.Next() * 0.08;
        SoftDisc(image, x, y, radius, FromHex(accent), alpha);
    }
    for (int i = 0; i < 9; ++i) {
        const double x = random.Next() * kWidth;
        const double y = 10.0 + random.Next() * 90.0;
        const double radius = 30.0 + random.Next() * 50.0;
        SoftDisc(image, x, y, radius, FromHex(0xFFFFFF), 0.35);
    }
}

void PaintMainMenu(Image& image) {
    PaintMenuBase(image, 11, 0x7FD3E0);
    RoundedPanel(image, 230, 218, 570, 432, 18, FromHex(0x0A1E30), 0.35, FromHex(0xA8DCEB), 0.35);
}

// A panel for each game, around its area and every piece of its demonstration.
void PaintGameChoice(Image& image) {
    PaintMenuBase(image, 23, 0x9BD8A8);
    for (const GameChoiceLayout::Demonstration& demo : GameChoiceLayout::kDemonstrations) {
        const GameChoiceLayout::Box panel =
            GameChoiceLayout::PanelAround(demo, GameChoiceLayout::kPanelMargin);
        RoundedPanel(image, panel.left, panel.top, panel.right, panel.bottom, 12, FromHex(0x08192A), 0.45,
                     FromHex(0xB8E6C2), 0.45);
    }
}

void PaintHelp(Image& image) {
    PaintMenuBase(image, 37, 0xE0C98F);
    RoundedPanel(image, 136, 178, 664, 488, 14, FromHex(0x081827), 0.5, FromHex(0xF0DDA8), 0.4);
}

void PaintOptions(Image& image) {
    PaintMenuBase(image, 41, 0xC3A6E8);
    for (int row = 0; row < 3; ++row) {
        const double top = 202.0 + 50.0 * row;
        RoundedPanel(image, 160, top, 640, top + 44, 10, FromHex(0x0A1C2E), 0.4, FromHex(0xD5C2F0), 0.3);
    }
}

// The high-score tables, one page level per tab. The tab labels are centred on x 205, 335, 465
// and 595 from y 180, all in one style, so the page's own tab is marked here: lit in the accent
// colour and a little larger, the other three set back in the dark. Every tab ends above the
// table's top border, whose line stays whole.
void PaintScores(Image& image, std::uint32_t seed, std::uint32_t accent, int chosenTab) {
    PaintMenuBase(image, seed, accent);
    const Rgb dark = FromHex(0x0A1C2E);
    const Rgb tint = FromHex(accent);
    for (int tab = 0; tab < 4; ++tab) {
        const double centre = 205.0 + 130.0 * tab;
        if (tab == chosenTab) {
            RoundedPanel(image, centre - 61, 170, centre + 61, 208, 10, Mix(tint, dark, 0.6), 0.85,
                         Mix(tint, {255, 255, 255}, 0.5), 0.9);
        } else {
            RoundedPanel(image, centre - 58, 174, centre + 58, 208, 9, dark, 0.4, tint, 0.2);
        }
    }
    RoundedPanel(image, 160, 210, 640, 420, 14, dark, 0.45, tint, 0.35);
}

void PaintPostScore(Image& image) {
    PaintMenuBase(image, 53, 0x9FC7F0);
    RoundedPanel(image, 140, 236, 660, 396, 14, FromHex(0x0A1C2E), 0.45, FromHex(0xC0DCF5), 0.35);
}

// The field's cells start at (33, 36) and cover 530 x 530 pixels; the panel on the right is
// centred on x 690.
void PaintPlayfield(Image& image, int cells, std::uint32_t seed) {
    FillVerticalGradient(image, {{0, 0x1C3250}, {300, 0x152842}, {600, 0x0E1C31}});
    Random random(seed);
    for (int i = 0; i < 18; ++i) {
        // One draw a statement: the order of arguments' evaluation is not fixed.
        const double x = random.Next() * kWidth;
        const double y = random.Next() * kHeight;
        const double radius = 30.0 + random.Next() * 70.0;
        const double alpha = 0.05 + random.Next() * 0.05;
        SoftDisc(image, x, y, radius, FromHex(0x5FA8C8), alpha);
    }
    RoundedPanel(image, 25, 28, 571, 574, 10, FromHex(0x07111F), 0.6, FromHex(0x8EC4DD), 0.5);
    CellGrid(image, 33, 36, 530.0 / cells, cells, cells, FromHex(0x213552), FromHex(0x1B2D47),
             FromHex(0x36507A), 0.6);
    RoundedPanel(image, 584, 8, 796, 592, 16, FromHex(0x0B1A2E), 0.55, FromHex(0x8EC4DD), 0.45);
}

}  // namespace

const std::vector<Background>& PageBackgrounds() {
    static const std::vector<Background> kBackgrounds = {
        {"Level_00_00", "MainMenu", "mainmenu.jpg", Format::Jpeg},
        {"Level_00_01", "GameChoice", "gamechoice.tga", Format::Tga},
        {"Level_00_02", "Help", "help.bmp", Format::Bmp},
        {"Level_00_03", "Options", "options.pcx", Format::Pcx24},
        {"Level_01_00", "Playfield", "playfield.jpg", Format::Jpeg},
        {"Level_02_00", "PlayfieldLarge", "playfieldlarge.tga", Format::TgaRunLength},
        {"Level_01_02", "PostScore", "postscore.pcx", Format::Pcx8},
        {"Level_02_02", "Scores1", "scores1.jpg", Format::Jpeg},
        {"Level_02_03", "Scores2", "scores2.bmp", Format::Bmp},
        {"Level_02_04", "Scores3", "scores3.tga", Format::Tga},
        {"Level_02_05", "Scores4", "scores4.pcx", Format::Pcx24},
    };
    return kBackgrounds;
}

Image PaintBackground(const std::string& objectName) {
    Image image(kWidth, kHeight);
    if (objectName == "MainMenu") {
        PaintMainMenu(image);
    } else if (objectName == "GameChoice") {
        PaintGameChoice(image);
    } else if (objectName == "Help") {
        PaintHelp(image);
    } else if (objectName == "Options") {
        PaintOptions(image);
    } else if (objectName == "Playfield") {
        PaintPlayfield(image, 10, 61);
    } else if (objectName == "PlayfieldLarge") {
        PaintPlayfield(image, 20, 67);
    } else if (objectName == "PostScore") {
        PaintPostScore(image);
    } else if (objectName == "Scores1") {
        PaintScores(image, 71, 0x8FD0E8, 0);
    } else if (objectName == "Scores2") {
        PaintScores(image, 73, 0xA6E0A0, 1);
    } else if (objectName == "Scores3") {
        PaintScores(image, 79, 0xE8C890, 2);
    } else if (objectName == "Scores4") {
        PaintScores(image, 83, 0xE0A8D8, 3);
    } else {
        PaintMenuBase(image, 1, 0x7FD3E0);
    }
    return image;
}

}  // namespace ImageGen
