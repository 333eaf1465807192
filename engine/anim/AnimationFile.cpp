// The animation files: INI text with the extension "ani".
//   [Animation]  name = <animation>
//   [Action1]    name = <action>, diroffset, delay, pivotX, pivotY, key,
//                gif1name, gif1size = "w,h,frames", gif1flags = "flipX,flipY", gif2name ...,
//                "srcstr 0", "srcstr 1" ...: the lines of the frame script
//   [Action2] ...
// Every numbered list ends at its first missing number. Sections and keys compare exactly. The
// first file read with a name defines the animation; later files of that name are skipped.
//
// SaveAll writes each animation in this layout, one line each with LF line ends:
//   [Animation] / name = %s
//   per action: [Action%d] / name / diroffset / delay / key / pivotX / pivotY,
//     per reference "gif%dname  = %s", "gif%dsize  = %d,%d,%d" (width, height, frames) and
//     "gif%dflags = %d,%d", then the script's non-empty lines as "srcstr %d = %s" from 0,
//     and one empty line.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationNumber.h"
#include "engine/library/ItemResource.h"
#include "engine/scene/Engine.h"
#include "host/Files.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Log.h"

namespace {

// The values of "gif%dsize" and "gif%dflags" are read into buffers of this size.
constexpr int32_t kListBuffer = 256;

// Reads up to `count` numbers of a list separated by commas and blanks; the numbers the text
// does not hold (also when the key is absent) are 0.
void ReadNumbers(const IniFile& ini, const std::string& key, const std::string& section, int32_t* numbers,
                 int count) {
    for (int i = 0; i < count; ++i) numbers[i] = 0;
    char buffer[kListBuffer];
    if (!ini.GetStringBuffer(buffer, kListBuffer, key, section)) return;
    int found = 0;
    const char* p = buffer;
    while (*p && found < count) {
        while (*p == ',' || *p == ' ') ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && *end != ',' && *end != ' ') ++end;
        numbers[found++] = ParseAnimationNumber(std::string_view(p, static_cast<size_t>(end - p)));
        p = end;
    }
}

std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

void ReadAction(const IniFile& ini, const std::string& path, Animation& animation, const std::string& section,
                const std::string& actionName) {
    animation.AddAction(actionName);
    Animation::Action* action = animation.FindAction(actionName);
    if (!action) return;

    int32_t dirOffset = 0, delay = 0, pivotX = 0, pivotY = 0;
    ini.GetInt(dirOffset, "diroffset", section);
    ini.GetInt(delay, "delay", section);
    ini.GetInt(pivotX, "pivotX", section);
    ini.GetInt(pivotY, "pivotY", section);
    std::string key;
    ini.GetString(key, "key", section);
    action->sBindedKey = key;

    for (int k = 1;; ++k) {
        std::string gifName;
        if (!ini.GetString(gifName, Numbered("gif%dname", k), section)) break;
        if (!gifName.empty() && !Files::IsSafeRelativeName(gifName)) {
            Log::Printf("Animations::LoadFile( %s ). Refused GIF name '%s'\n", path.c_str(), gifName.c_str());
            break;
        }
        int32_t size[3];
        int32_t flags[2];
        ReadNumbers(ini, Numbered("gif%dsize", k), section, size, 3);
        ReadNumbers(ini, Numbered("gif%dflags", k), section, flags, 2);
        // The frames per direction, the pivot and the script are the file's (set below, also when
        // the file leaves them out), so none of the values that AddGif and MakeDefaultScript make
        // from the GIF would last: the GIF is not read here. Its atlas decodes it on first demand.
        action->AppendGif(gifName);
        // A repeated action section gives its values to the action's references by position.
        Animation::ANIGIF_REFERENCE& reference = *action->gifReferences[static_cast<size_t>(k - 1)];
        reference.dwFrames = static_cast<uint32_t>(size[2]);
        reference.dwFrameSizeX = size[0];
        reference.dwFrameSizeY = size[1];
        reference.bFlipX = static_cast<uint8_t>(flags[0] & 0xFF);
        reference.bFlipY = static_cast<uint8_t>(flags[1] & 0xFF);
        if (k == 1) {
            action->nPivotX = pivotX;
            action->nPivotY = pivotY;
        }
    }

    action->dwNextDirection = static_cast<uint32_t>(dirOffset);
    action->dwPlayingDelay = delay != 0 ? delay : 30;

    std::string script;
    std::string line;
    for (int n = 0; ini.GetString(line, Numbered("srcstr %d", n), section); ++n) {
        script += line;
        script += "\r\n";
    }
    action->script = script;
    action->CompileScript();
}

std::string AnimationText(const Animation& animation) {
    std::string text = "[Animation]\nname = " + animation.name + "\n";
    int n = 0;
    for (const auto& action : animation.actions) {
        text += Numbered("[Action%d]\n", ++n);
        text += "name = " + action->sName + "\n";
        text += "diroffset = " + std::to_string(static_cast<int32_t>(action->dwNextDirection)) + "\n";
        text += "delay = " + std::to_string(action->dwPlayingDelay) + "\n";
        text += "key = " + action->sBindedKey + "\n";
        text += "pivotX = " + std::to_string(action->nPivotX) + "\n";
        text += "pivotY = " + std::to_string(action->nPivotY) + "\n";
        int k = 0;
        for (const auto& reference : action->gifReferences) {
            ++k;
            text += Numbered("gif%dname  = ", k) + reference->sAniGifName + "\n";
            text += Numbered("gif%dsize  = ", k) + std::to_string(reference->dwFrameSizeX) + "," +
                    std::to_string(reference->dwFrameSizeY) + "," +
                    std::to_string(static_cast<int32_t>(reference->dwFrames)) + "\n";
            text += Numbered("gif%dflags = ", k) + std::to_string(reference->bFlipX) + "," +
                    std::to_string(reference->bFlipY) + "\n";
        }
        int line = 0;
        const std::string& script = action->script;
        for (size_t start = 0; start < script.size();) {
            size_t end = script.find_first_of("\r\n", start);
            if (end == std::string::npos) end = script.size();
            if (end > start)
                text += Numbered("srcstr %d = ", line++) + script.substr(start, end - start) + "\n";
            start = end + 1;
        }
        text += "\n";
    }
    return text;
}

// The enumeration's callback has no result; LoadFile's is for its other callers.
void OnAnimationFile(const char* path, int32_t user) {
    Animations::LoadFile(path, user);
}

}  // namespace

namespace Animations {

bool LoadAll() {
    // Items find their preview frames among the animations from now on.
    ItemResource::SetPreviewFunction(&ItemPreview);
    host::SetWorkingDirectory(Engine::BaseDirectory);
    Files::Enumerate("data", "ani", OnAnimationFile, 0);
    return true;
}

bool SaveAll() {
    for (const auto& animation : List) {
        const std::string& name = animation->name;
        // The name becomes a file name: one that could leave the folder is refused as the
        // reader refuses it.
        if (!name.empty() && !Files::IsSafeRelativeName(name)) {
            Log::Printf("Animations::SaveAll. Refused animation name '%s'\n", name.c_str());
            return false;
        }
        const std::string path = Engine::BaseDirectory + "Data\\Library\\Animation\\" + name + ".ani";
        const std::string text = AnimationText(*animation);
        if (!host::ReplaceFile(path, text.data(), text.size())) return false;
    }
    return true;
}

bool LoadFile(const char* path, int32_t /*user*/) {
    if (!path) return false;
    IniFile ini;
    if (!ini.Load(path)) return false;
    std::string name;
    if (!ini.GetString(name, "name", "Animation")) return true;
    if (!name.empty() && !Files::IsSafeRelativeName(name)) {
        Log::Printf("Animations::LoadFile( %s ). Refused animation name '%s'\n", path, name.c_str());
        return true;
    }
    if (Find(name)) return true;
    Animation* animation = GetOrCreate(name);

    // A section can appear only once per file entry, so the number of sections bounds the loop.
    for (int n = 1;; ++n) {
        const std::string section = Numbered("Action%d", n);
        std::string actionName;
        if (!ini.GetString(actionName, "name", section)) break;
        ReadAction(ini, path, *animation, section, actionName);
    }
    return true;
}

}  // namespace Animations
