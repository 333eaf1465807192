#include "game/Effects.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "platform/SoundServer.h"

namespace Effects {

namespace {
Observer* s_observer = nullptr;
}  // namespace

void PlaySound(const char* name, const bool* keepPlaying) {
    if (s_observer) s_observer->OnSound(name, keepPlaying);
    SoundServer::PlaySound(name, keepPlaying);
}

void PlayAnimation(const std::string& animation, const char* action, AnimationState& state) {
    if (s_observer) s_observer->OnAnimation(animation, action);
    Animations::Play(animation.c_str(), action, state);
}

void SetObserver(Observer* observer) {
    s_observer = observer;
}

}  // namespace Effects
