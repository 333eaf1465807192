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

void Animation::DeleteActions() { actions.clear(); }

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
    return List.back().get();
}

void Shutdown() {
    if (WriteBackData) SaveAll();
    List.clear();
}

void Play(const char* animationName, const char* actionName, AnimationState& state) {
    if (!animationName) {
        if (state.animation < 0 || static_cast<size_t>(state.animation) >= List.size()) return;
        List[static_cast<size_t>(state.animation)]->Update(actionName, state);
        return;
    }
    // Every item plays through here every frame: the name's length is taken once, and names of
    // another length are passed over at once.
    const std::string_view wanted(animationName);
    for (size_t i = 0; i < List.size(); ++i) {
        if (List[i]->name.size() != wanted.size() || !EqualsNoCase(List[i]->name, wanted)) continue;
        state.animation = static_cast<int32_t>(i);
        List[i]->Update(actionName, state);
    }
}

bool GetFrame(AnimationState& state, host::Surface** surface, host::Rect* rect) {
    if (state.animation < 0 || static_cast<size_t>(state.animation) >= List.size() || state.action < 0) return false;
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

void ClearEvent(AnimationState& state) { state.eventName[0] = 0; }

bool ItemPreview(const std::string& animation, const std::string& action, Bitmap* image) {
    Animation* found = Find(animation);
    if (!found) return false;
    if (image) found->GetFrameImage(action, 0, *image);
    return true;
}

}  // namespace Animations
