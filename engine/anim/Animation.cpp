// The animation player. A play state runs its action's commands in steps of 5 ms of the
// engine's millisecond clock (Engine::GetTime): an update runs one step for every 5 ms (begun)
// since the last one and drops the part of a step left over. A step counts the wait down by 5
// while more than 5 ms are left; otherwise it runs one command: frame (show it and add the playing
// delay to the wait), delay (add to the wait), event (becomes the state's event name) or goto. A
// step past the last command finishes the state; a finished state stays on its last frame until
// another action starts.

#include "engine/anim/Animation.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.h"
#include "host/Surface.h"
#include "platform/Names.h"

namespace Animations {
std::vector<std::unique_ptr<Animation>> List;
bool WriteBackData = false;
bool Paused = false;
}  // namespace Animations

namespace {

constexpr uint32_t kStepMs = 5;
// An update runs at most this many steps (10 s of animation); a state left alone longer than
// that drops the rest, so that no single frame can stall on a long-idle animation.
constexpr uint64_t kMaxStepsPerUpdate = 2000;

void RunStep(const Animation::Action& action, AnimationState& state) {
    if (Animations::Paused) return;
    if (state.wait > kStepMs) {
        state.wait -= kStepMs;
        return;
    }
    // Compared unsigned: a finished state (-1) and a negative goto target count as past the end.
    if (static_cast<uint32_t>(state.commandIndex) >= action.commands.size()) {
        state.commandIndex = -1;
        return;
    }
    const AnimationCommand& command = action.commands[static_cast<size_t>(state.commandIndex)];
    switch (command.op) {
        case AnimationCommand::kFrame:
            state.frame = command.value;
            ++state.commandIndex;
            state.wait += static_cast<uint32_t>(action.dwPlayingDelay);
            break;
        case AnimationCommand::kDelay:
            ++state.commandIndex;
            state.wait += static_cast<uint32_t>(command.value);
            break;
        case AnimationCommand::kEvent:
            static_assert(sizeof(state.eventName) == sizeof(command.text));
            std::memcpy(state.eventName, command.text, sizeof(state.eventName));
            state.eventName[sizeof(state.eventName) - 1] = 0;
            ++state.commandIndex;
            break;
        default:
            state.commandIndex = command.value;
            break;
    }
}

// Bumped whenever the list gains or loses animations.
uint64_t s_listVersion = 0;

// A hash of a name that names equal without regard to case share (only ASCII letters fold).
uint64_t FoldedHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        hash = (hash ^ (byte >= 'A' && byte <= 'Z' ? byte + 32u : byte)) * 1099511628211ull;
    }
    return hash;
}

// The indices in the list of the animations whose names share a folded hash, in list order:
// every item plays its animation by name every frame, and the list is long. Made again when the
// list has changed since.
const std::vector<uint32_t>* AnimationsNamed(std::string_view name) {
    static std::unordered_map<uint64_t, std::vector<uint32_t>> byHash;
    static uint64_t madeAt = ~uint64_t{0};
    static size_t madeOf = 0;
    const auto& list = Animations::List;
    if (madeAt != s_listVersion || madeOf != list.size()) {
        byHash.clear();
        for (size_t i = 0; i < list.size(); ++i)
            byHash[FoldedHash(list[i]->name)].push_back(static_cast<uint32_t>(i));
        madeAt = s_listVersion;
        madeOf = list.size();
    }
    const auto found = byHash.find(FoldedHash(name));
    return found == byHash.end() ? nullptr : &found->second;
}

}  // namespace

Animation::~Animation() = default;

Animation::Action* Animation::FindAction(const std::string& actionName) {
    for (const auto& action : actions)
        if (action->sName == actionName) return action.get();
    return nullptr;
}

bool Animation::AddAction(const std::string& actionName) {
    if (FindAction(actionName)) return true;
    auto action = std::make_unique<Action>(actionName);
    action->animationName = name;
    actions.push_back(std::move(action));
    return true;
}

void Animation::DeleteActions() {
    actions.clear();
}

void Animation::Update(const char* actionName, AnimationState& state) {
    int32_t index = -1;
    if (actionName) {
        const std::string_view wanted(actionName);
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i]->sName.size() == wanted.size() && EqualsNoCase(actions[i]->sName, wanted)) {
                index = static_cast<int32_t>(i);
                break;
            }
        }
        if (index < 0) return;
        actions[static_cast<size_t>(index)]->LoadSurfaces(true);
    } else {
        // The state may still hold an index of another animation's list.
        if (state.action < 0 || static_cast<size_t>(state.action) >= actions.size()) return;
        index = state.action;
    }
    Action& action = *actions[static_cast<size_t>(index)];
    if (action.compileStatus != -1) return;

    state.pivotX = static_cast<float>(action.nPivotX);
    state.pivotY = static_cast<float>(action.nPivotY);

    const uint32_t now = Engine::GetTime();
    if (index != state.action) {
        state.action = index;
        // An empty script shows frame 0; its first step finishes the state.
        state.frame = action.commands.empty() ? 0 : action.commands.front().value;
        state.commandIndex = 0;
        state.lastTick = now;
        return;
    }
    if (state.commandIndex == -1) return;

    if (state.lastTick < now) {
        uint64_t steps = (static_cast<uint64_t>(now) - state.lastTick + kStepMs - 1) / kStepMs;
        steps = std::min(steps, kMaxStepsPerUpdate);
        for (uint64_t i = 0; i < steps; ++i) RunStep(action, state);
    }
    state.lastTick = now;
}

bool Animation::GetFrameImage(const std::string& actionName, int32_t frame, Bitmap& image) {
    Action* action = FindAction(actionName);
    return action && action->GetFrameImage(frame, image);
}

namespace Animations {

Animation* Find(const std::string& name) {
    for (const auto& animation : List)
        if (animation->name == name) return animation.get();
    return nullptr;
}

Animation* GetOrCreate(const std::string& name) {
    if (Animation* found = Find(name)) return found;
    List.push_back(std::make_unique<Animation>(name));
    ++s_listVersion;
    return List.back().get();
}

void Shutdown() {
    if (WriteBackData) SaveAll();
    List.clear();
    ++s_listVersion;
}

void Play(const char* animationName, const char* actionName, AnimationState& state) {
    if (!animationName) {
        if (state.animation < 0 || static_cast<size_t>(state.animation) >= List.size()) return;
        List[static_cast<size_t>(state.animation)]->Update(actionName, state);
        return;
    }
    // Every item plays through here every frame: only the animations whose names share the
    // wanted name's hash are compared, in list order.
    const std::string_view wanted(animationName);
    const std::vector<uint32_t>* named = AnimationsNamed(wanted);
    if (!named) return;
    for (const uint32_t i : *named) {
        if (i >= List.size() || List[i]->name.size() != wanted.size() || !EqualsNoCase(List[i]->name, wanted))
            continue;
        state.animation = static_cast<int32_t>(i);
        List[i]->Update(actionName, state);
    }
}

bool GetFrame(AnimationState& state, host::Surface** surface, host::Rect* rect) {
    if (state.animation < 0 || static_cast<size_t>(state.animation) >= List.size() || state.action < 0)
        return false;
    Animation& animation = *List[static_cast<size_t>(state.animation)];
    animation.Update(nullptr, state);
    if (static_cast<size_t>(state.action) >= animation.actions.size()) return false;
    animation.actions[static_cast<size_t>(state.action)]->GetFrameRect(state.frame, surface, rect);
    return true;
}

bool HasEvent(const AnimationState& state, const char* eventName) {
    return eventName && state.eventName[0] != 0 &&
           std::strncmp(state.eventName, eventName, sizeof(state.eventName)) == 0;
}

void ClearEvent(AnimationState& state) {
    state.eventName[0] = 0;
}

bool ItemPreview(const std::string& animation, const std::string& action, Bitmap* image) {
    Animation* found = Find(animation);
    if (!found) return false;
    if (image) found->GetFrameImage(action, 0, *image);
    return true;
}

}  // namespace Animations
