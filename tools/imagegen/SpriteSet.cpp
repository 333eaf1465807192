#include "tools/imagegen/SpriteSet.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/imagegen/GifWriter.h"
#include "tools/imagegen/PieceArt.h"
#include "tools/imagegen/SpriteCanvas.h"
#include "tools/imagegen/UiArt.h"

namespace ImageGen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPieceSize = 53;       // the cell of the 10 x 10 field
constexpr int kLargePieceSize = 26;  // the cell of the 20 x 20 field is 26.5 pixels

// A script that shows each frame once from `first` to `last`.
std::vector<std::string> Frames(int first, int last) {
    std::vector<std::string> lines;
    for (int f = first; f <= last; ++f) {
        lines.push_back("frame(" + std::to_string(f) + ");");
    }
    return lines;
}

std::vector<std::string> Then(std::vector<std::string> lines, const std::string& more) {
    lines.push_back(more);
    return lines;
}

GifSprite Sprite(const std::string& name, std::vector<Image> frames, int delayCentiseconds) {
    GifSprite sprite;
    sprite.name = name;
    sprite.keyRgb = frames.front().Pixel(0, 0);
    sprite.frames = std::move(frames);
    sprite.delayCentiseconds = delayCentiseconds;
    return sprite;
}

std::vector<Image> PiecePoses(int kind, int size, const std::vector<Pose>& poses) {
    std::vector<Image> frames;
    for (const Pose& pose : poses) {
        frames.push_back(PaintPiece(kind, size, pose));
    }
    return frames;
}

std::vector<Pose> StayPoses(int kind, bool largeField) {
    std::vector<Pose> poses(1);
    if (largeField) {
        return poses;  // still: the large field keeps its pieces in the item cache
    }
    if (kind <= 6) {
        for (double glint : {-1.1, -0.55, 0.0, 0.55, 1.1}) {
            Pose pose;
            pose.glint = glint;
            poses.push_back(pose);
        }
        return poses;
    }
    poses.clear();
    for (int i = 0; i < 8; ++i) {
        Pose pose;
        const double t = i / 8.0;
        if (kind == 8 || kind == 12 || kind == 9) {
            pose.phase = kind == 9 ? t / 6.0 : t;  // the spark, the flame, the wheel's slow turn
        } else {
            pose.lift = 0.12 * (0.5 - 0.5 * std::cos(2.0 * kPi * t));
        }
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> SelectPoses() {
    std::vector<Pose> poses;
    for (int i = 0; i < 8; ++i) {
        Pose pose;
        const double t = 0.5 - 0.5 * std::cos(2.0 * kPi * i / 8.0);
        pose.scale = 1.0 - 0.12 * t;
        pose.lift = 0.3 * t;
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> AppearPoses() {
    std::vector<Pose> poses;
    const double scales[] = {0.3, 0.55, 0.8, 1.05, 1.0};
    const double lifts[] = {0.5, 0.35, 0.2, 0.08, 0.0};
    for (int i = 0; i < 5; ++i) {
        Pose pose;
        pose.scale = scales[i];
        pose.lift = lifts[i];
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> DisappearPoses() {
    std::vector<Pose> poses;
    const double scales[] = {1.06, 1.1, 0.85, 0.6, 0.38, 0.2};
    const double lifts[] = {0.3, 0.55, 0.7, 0.8, 0.9, 1.0};
    const double sparks[] = {0.0, 0.1, 0.35, 0.6, 0.85, 1.0};
    for (int i = 0; i < 6; ++i) {
        Pose pose;
        pose.scale = scales[i];
        pose.lift = lifts[i];
        pose.sparkle = sparks[i];
        pose.fade = i == 5 ? 0.0 : 1.0;  // the last frame is empty
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> ActivatePoses(int kind) {
    std::vector<Pose> poses;
    for (int i = 0; i < 8; ++i) {
        Pose pose;
        const double t = i / 8.0;
        switch (kind) {
            case 8:  // the bomb swells and bursts
                pose.scale = 1.0 + 0.02 * i;
                pose.lift = t;
                pose.sparkle = i / 7.0;
                pose.phase = t;
                break;
            case 10:
                pose.phase = t;
                break;
            case 11:
                pose.rotation = 0.35 * std::sin(2.0 * kPi * t);
                break;
            case 12:
                pose.phase = t;
                pose.rotation = 0.15 * std::sin(2.0 * kPi * t);
                break;
            case 13:
                pose.squashX = std::max(0.1, std::fabs(std::cos(kPi * t)));
                pose.lift = 0.15 * t;
                break;
            default:  // clock hands and the colour wheel run round
                pose.phase = t;
                break;
        }
        poses.push_back(pose);
    }
    return poses;
}

void AddPiece(SpriteSet& set, int kind, bool largeField) {
    const int size = largeField ? kLargePieceSize : kPieceSize;
    const std::string name = PieceName(kind, largeField);
    AniAnimation animation;
    animation.name = name;
    auto add = [&](const std::string& action, const std::string& gif, std::vector<Image> frames, int delay,
                   std::vector<std::string> script) {
        AniAction entry;
        entry.name = action;
        entry.gif = gif;
        entry.frameCount = static_cast<int>(frames.size());
        entry.frameWidth = size;
        entry.frameHeight = size;
        entry.delay = delay;
        entry.script = std::move(script);
        animation.actions.push_back(entry);
        if (!frames.empty()) {
            set.gifs.push_back(Sprite(gif, std::move(frames), std::max(2, delay / 10)));
        }
    };
    const std::string stayGif = name + "_stay";
    const std::vector<Image> stayFrames = PiecePoses(kind, size, StayPoses(kind, largeField));
    const int stayCount = static_cast<int>(stayFrames.size());
    std::vector<std::string> stayScript;
    if (stayCount == 1) {
        stayScript = {"frame(0);"};
    } else if (kind <= 6) {
        // Still for a while, then a glint runs across. The still part is many short frame commands,
        // never one long delay: a play state keeps the rest of its wait when the piece starts
        // another action, so after a long delay a removed or selected piece would stand on its
        // resting frame for up to that delay before its own frames begin. 58 frames of 40 ms and
        // a delay of 35 ms hold the first frame for 2650 ms.
        stayScript.assign(58, "frame(0);");
        stayScript =
            Then(Then(Then(stayScript, "delay(35);"), "frame(1); frame(2); frame(3); frame(4); frame(5);"),
                 "goto(0);");
    } else {
        stayScript = Then(Frames(0, stayCount - 1), "goto(0);");
    }
    add("Stay", stayGif, stayFrames, kind <= 6 ? 40 : 70, stayScript);
    // Move shows the resting picture; it shares the GIF of Stay.
    AniAction move;
    move.name = "Move";
    move.gif = stayGif;
    move.frameCount = stayCount;
    move.frameWidth = size;
    move.frameHeight = size;
    move.script = {"frame(0);"};
    animation.actions.push_back(move);
    add("Select", name + "_select", PiecePoses(kind, size, SelectPoses()), 45,
        Then(Frames(0, 7), "goto(0);"));
    add("Appear", name + "_appear", PiecePoses(kind, size, AppearPoses()), 20,
        Then(Frames(0, 4), "event(BURN_END);"));
    add("Disappear", name + "_disappear", PiecePoses(kind, size, DisappearPoses()), 20,
        Then(Frames(0, 5), "event(DESTROY_END);"));
    if (kind >= 7) {
        std::vector<std::string> script = Then(Frames(0, 7), "event(ActivateEnd);");
        if (kind == 11 || kind == 12) {
            script.push_back("goto(0);");  // the broom and the fireball end by their own rules
        }
        add("Activate", name + "_activate", PiecePoses(kind, size, ActivatePoses(kind)), kind == 8 ? 35 : 50,
            script);
    }
    animation.loose = (name == "Coin" || name == "Brick3h");
    set.animations.push_back(animation);
    set.items.push_back({name, size});
}

// The help pages' icons: 50 x 50 frames of a bonus in motion.
std::vector<Image> IconFrames(int kind, int count, int motion) {
    std::vector<Image> frames;
    for (int i = 0; i < count; ++i) {
        Pose pose;
        const double t = static_cast<double>(i) / count;
        switch (motion) {
            case 0:
                pose.phase = t;
                break;
            case 1: {
                const double scales[] = {0.3, 0.5, 0.7, 0.88, 1.0};
                pose.scale = scales[std::min(i, 4)];
                pose.lift = 0.4 * (1.0 - pose.scale);
                break;
            }
            case 2:
                pose.squashX = std::max(0.08, std::fabs(std::cos(kPi * t)));
                break;
            default:
                pose.rotation = 0.3 * std::sin(2.0 * kPi * t);
                break;
        }
        pose.scale *= 0.96;
        frames.push_back(PaintPiece(kind, 50, pose));
    }
    return frames;
}

// The demonstrations' small pieces: 15 x 15, growing in three frames or blinking in two.
void AddDemoSheets(SpriteSet& set) {
    const struct {
        const char* letter;
        int kind;
    } colours[] = {{"r", 5}, {"g", 1}, {"y", 6}};
    for (const auto& colour : colours) {
        std::vector<Image> grow;
        for (double scale : {0.45, 0.72, 1.0}) {
            Pose pose;
            pose.scale = scale;
            grow.push_back(PaintPiece(colour.kind, 15, pose));
        }
        set.gifs.push_back(Sprite(std::string("s_") + colour.letter + "_app", std::move(grow), 20));
        std::vector<Image> blink;
        for (double lift : {0.0, 0.5}) {
            Pose pose;
            pose.lift = lift;
            blink.push_back(PaintPiece(colour.kind, 15, pose));
        }
        set.gifs.push_back(Sprite(std::string("s_") + colour.letter + "_sel", std::move(blink), 20));
    }
}

void AddPageSprites(SpriteSet& set) {
    set.gifs.push_back(Sprite("kursor", {PaintCursor()}, 10));
    set.gifs.back().loose = true;
    set.gifs.push_back(Sprite("begunok", {PaintRunner()}, 10));
    set.gifs.back().loose = true;
    set.gifs.push_back(Sprite("b1", {PaintSwaySprite()}, 10));
    set.gifs.push_back(Sprite("Red", {PaintLevelBadge()}, 10));
    set.gifs.push_back(Sprite("Combo", {PaintComboBadge()}, 10));
    set.gifs.push_back(Sprite("new menu", {PaintSubPagePanel()}, 10));
    set.gifs.push_back(Sprite("Butmenu01", {PaintMenuButton(false)}, 10));
    set.gifs.push_back(Sprite("Butmenu02", {PaintMenuButton(true)}, 10));
    set.gifs.push_back(Sprite("DISAPPEAR", {PaintCellMarker(0)}, 10));
    const char* letters = "GPOBRY";
    for (int colour = 1; colour <= 6; ++colour) {
        set.gifs.push_back(
            Sprite(std::string("DISAPPEAR") + letters[colour - 1], {PaintCellMarker(colour)}, 10));
    }
    set.gifs.push_back(Sprite("quarta", {PaintIconFrame()}, 10));
    set.gifs.push_back(Sprite("clocks", IconFrames(7, 8, 0), 20));
    set.gifs.push_back(Sprite("BOMB_app", IconFrames(8, 5, 1), 20));
    set.gifs.push_back(Sprite("COLORCUT2", IconFrames(9, 8, 0), 20));
    set.gifs.push_back(Sprite("sphere", IconFrames(12, 4, 0), 20));
    set.gifs.push_back(Sprite("Switch", IconFrames(10, 5, 0), 20));
    set.gifs.push_back(Sprite("coin", IconFrames(13, 24, 2), 10));
    set.gifs.push_back(Sprite("metla_new", IconFrames(11, 8, 3), 20));
    AddDemoSheets(set);
}

std::string Quoted(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += "\"" + item + "\",";
    }
    return out;
}

// library.ini in its canonical form: one group, objects that keep the group's values.
std::string LibraryText(const std::vector<std::pair<std::string, std::string>>& dataFiles,
                        const std::string& group, const std::vector<std::string>& variables,
                        const std::vector<std::string>& values, const std::vector<std::string>& objects) {
    std::string text = "[data]\r\nsize = " + std::to_string(dataFiles.size()) + "\r\n";
    for (std::size_t i = 0; i < dataFiles.size(); ++i) {
        text +=
            "data" + std::to_string(i + 1) + " = " + dataFiles[i].first + "," + dataFiles[i].second + "\r\n";
    }
    text += "\r\n[groups]\r\nsize = 1\r\n";
    text += "name1 = " + group + "\r\nvariables1 = " + Quoted(variables) + "\r\nvalues1 = " + Quoted(values) +
            "\r\n\r\n";
    text += "\r\n[objects]\r\nsize = " + std::to_string(objects.size()) + "\r\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += "name" + n + " = " + objects[i] + "\r\ngroup" + n + " = " + group + "\r\ndata" + n + " = " +
                objects[i] + "\r\nvariables" + n + " = \r\nvalues" + n + " = \r\n\r\n";
    }
    return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.fail()) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

SpriteSet BuildSpriteSet() {
    SpriteSet set;
    for (int kind = 1; kind <= 13; ++kind) {
        AddPiece(set, kind, false);
    }
    for (int kind = 1; kind <= 6; ++kind) {
        AddPiece(set, kind, true);
    }
    AddPageSprites(set);
    return set;
}

std::string AniFileText(const AniAnimation& animation) {
    std::string text = "[Animation]\r\nname = " + animation.name + "\r\n";
    for (std::size_t i = 0; i < animation.actions.size(); ++i) {
        const AniAction& action = animation.actions[i];
        text += "[Action" + std::to_string(i + 1) + "]\r\n";
        text += "name = " + action.name + "\r\n";
        text += "diroffset = " + std::to_string(action.frameCount) + "\r\n";
        text += "delay = " + std::to_string(action.delay) + "\r\n";
        text += "pivotX = 0\r\npivotY = 0\r\n";
        text += "gif1name  = " + action.gif + "\r\n";
        text += "gif1size  = " + std::to_string(action.frameWidth) + "," +
                std::to_string(action.frameHeight) + "," + std::to_string(action.frameCount) + "\r\n";
        text += "gif1flags = 0,0\r\n";
        for (std::size_t line = 0; line < action.script.size(); ++line) {
            text += "srcstr " + std::to_string(line) + " = " + action.script[line] + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::string AniGifsLibraryText(const SpriteSet& set) {
    std::vector<std::pair<std::string, std::string>> data;
    std::vector<std::string> objects;
    for (const GifSprite& gif : set.gifs) {
        data.emplace_back(gif.name + ".gif", std::to_string(gif.frames[0].Width()) + "," +
                                                 std::to_string(gif.frames[0].Height()));
        objects.push_back(gif.name);
    }
    return LibraryText(data, "Sprites", {}, {}, objects);
}

std::string ItemLibraryText(const SpriteSet& set) {
    std::vector<std::pair<std::string, std::string>> data;
    std::vector<std::string> objects;
    for (const ItemObject& item : set.items) {
        data.emplace_back(item.name + ".item", std::to_string(item.size) + "," + std::to_string(item.size));
        objects.push_back(item.name);
    }
    return LibraryText(data, "Pieces", {"nScore"}, {"0"}, objects);
}

std::string ItemFileText(const ItemObject& item) {
    return "[item]\nsAnimation    = " + item.name + "\nsActionOnIdle = \nsSndOnPickup  = \n";
}

bool WriteSpriteSet(const SpriteSet& set, const std::string& outDir) {
    const std::filesystem::path root(outDir);
    auto place = [&](bool loose) { return root / (loose ? "loose" : "game") / "Data" / "Library"; };
    for (const GifSprite& gif : set.gifs) {
        GifOptions options;
        options.keyRgb = gif.keyRgb;
        options.delayCentiseconds = gif.delayCentiseconds;
        const Bytes bytes = EncodeGif(gif.frames, options);
        if (bytes.empty()) {
            std::fprintf(stderr, "imagegen: cannot encode %s.gif\n", gif.name.c_str());
            return false;
        }
        if (!WriteFile(place(gif.loose) / "AniGifs" / (gif.name + ".gif"),
                       std::string(bytes.begin(), bytes.end()))) {
            return false;
        }
    }
    for (const AniAnimation& animation : set.animations) {
        if (!WriteFile(place(animation.loose) / "Animation" / (animation.name + ".ani"),
                       AniFileText(animation))) {
            return false;
        }
    }
    for (const ItemObject& item : set.items) {
        if (!WriteFile(place(false) / "Item" / (item.name + ".item"), ItemFileText(item))) {
            return false;
        }
    }
    return WriteFile(place(false) / "AniGifs" / "library.ini", AniGifsLibraryText(set)) &&
           WriteFile(place(false) / "Item" / "library.ini", ItemLibraryText(set));
}

}  // namespace ImageGen
