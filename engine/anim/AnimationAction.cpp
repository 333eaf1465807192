#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSurfaces.h"
#include "host/Surface.h"
#include "platform/Log.h"
#include "platform/Names.h"

namespace {

constexpr const char* kClassLiteral = "Animation::Action";

// True when some reference of any animation, or of `action` itself, already has the atlas name
// (surface names compare without regard to case).
bool AtlasNameTaken(const Animation::Action& action, const std::string& name) {
    for (const auto& reference : action.gifReferences)
        if (EqualsNoCase(reference->surfaceName, name)) return true;
    for (const auto& animation : Animations::List)
        for (const auto& other : animation->actions)
            if (other.get() != &action)
                for (const auto& reference : other->gifReferences)
                    if (EqualsNoCase(reference->surfaceName, name)) return true;
    return false;
}

using Action = Animation::Action;

constexpr Variable<Action> kVariables[] = {
    {"dwNextDirection", VariableType::Int, &Action::dwNextDirection},
    {"dwPlayingDelay", VariableType::Int, &Action::dwPlayingDelay},
    {"nPivotX", VariableType::Int, &Action::nPivotX},
    {"nPivotY", VariableType::Int, &Action::nPivotY},
    {"sBindedKey", VariableType::String, &Action::sBindedKey},
};

constexpr auto kDescribed =
    DescribeList({"dwNextDirection", "dwPlayingDelay", "nPivotX", "nPivotY", "sBindedKey"}, kVariables);

}  // namespace

Animation::Action::Action(const std::string& name) {
    sName = name;
    sType = kClassLiteral;
}

Animation::Action::~Action() = default;

void Animation::Action::Describe(std::vector<VariableDecl>& list) {
    AppendDeclarations(list, kDescribed);
}

bool Animation::Action::Access(const std::string& name, std::string* value, bool set) {
    // Without a value text the action's own names are not tried; the name goes on to Object.
    using Table = std::span<const Variable<Action>>;
    const Table own = value ? Table(kVariables) : Table();
    return AccessByTable<Object>(*this, own, kClassLiteral, name, value, set);
}

Animation::ANIGIF_REFERENCE& Animation::Action::AppendGif(const std::string& aniGifName) {
    char number[16];
    std::snprintf(number, sizeof(number), "%d", static_cast<int>(gifReferences.size() + 1));
    std::string name = "Animation." + animationName + "." + sName + ".Surface#" + number;
    // Two animations whose names differ only in case may hold actions of the same name; their
    // atlases must still be two surfaces, since creating a taken name releases the older one.
    if (AtlasNameTaken(*this, name)) {
        const std::string base = name;
        for (int copy = 2; AtlasNameTaken(*this, name); ++copy) {
            std::snprintf(number, sizeof(number), "~%d", copy);
            name = base + number;
        }
    }
    gifReferences.push_back(std::make_unique<ANIGIF_REFERENCE>(name, aniGifName, false, false));
    return *gifReferences.back();
}

void Animation::Action::AddGif(const std::string& aniGifName) {
    ANIGIF_REFERENCE& reference = AppendGif(aniGifName);
    if (gifReferences.size() == 1 && dwNextDirection == 0) {
        dwNextDirection = reference.GetFrameCount();
        nPivotX = reference.dwFrameSizeX / 2;
        nPivotY = reference.dwFrameSizeY - 1;
        MakeDefaultScript();
    }
}

void Animation::Action::MakeDefaultScript() {
    // The frames per direction can be any number a file or a script gave: the script shows no frame
    // that the first GIF does not hold, which is as many as decode (asked of the library once).
    uint32_t frames = std::min(dwNextDirection, kMaxDefaultScriptFrames);
    if (!gifReferences.empty()) frames = std::min(frames, gifReferences.front()->LibraryFrameCount());
    script.clear();
    char line[32];
    for (uint32_t frame = 0; frame < frames; ++frame) {
        std::snprintf(line, sizeof(line), "frame(%d);\r\n", static_cast<int>(frame));
        script += line;
    }
    CompileScript();
}

void Animation::Action::LoadSurfaces(bool load) {
    for (const auto& reference : gifReferences) reference->CreateSurface(load);
}

Animation::ANIGIF_REFERENCE* Animation::Action::FindFrame(int32_t frame, uint32_t* local, bool buildAtlases) {
    uint32_t f = static_cast<uint32_t>(frame);
    // A number equal to dwNextDirection is not reduced; without a direction size nothing wraps.
    if (dwNextDirection != 0 && f > dwNextDirection) f %= dwNextDirection;
    for (const auto& reference : gifReferences) {
        if (buildAtlases && !reference->surface) reference->CreateSurface(true);
        if (f < reference->dwFrames) {
            *local = f;
            return reference.get();
        }
        f -= reference->dwFrames;
    }
    return nullptr;
}

bool Animation::Action::GetFrameRect(int32_t frame, host::Surface** surface, host::Rect* rect) {
    uint32_t local = 0;
    ANIGIF_REFERENCE* reference = FindFrame(frame, &local, true);
    // A reference holds frames only once its atlas stands (a failed one has no frames), so the
    // cell lies inside the atlas.
    if (!reference || !reference->surface || reference->framesPerRow == 0) return false;
    if (surface) *surface = reference->surface;
    if (rect) {
        rect->left = static_cast<int32_t>(local % reference->framesPerRow) * reference->dwFrameSizeX;
        rect->top = static_cast<int32_t>(local / reference->framesPerRow) * reference->dwFrameSizeY;
        rect->right = rect->left + reference->dwFrameSizeX;
        rect->bottom = rect->top + reference->dwFrameSizeY;
    }
    return true;
}

bool Animation::Action::GetFrameImage(int32_t frame, Bitmap& image) {
    uint32_t local = 0;
    ANIGIF_REFERENCE* reference = FindFrame(frame, &local, false);
    if (!reference) return false;
    return reference->GetFrameImage(static_cast<int32_t>(local), image);
}
