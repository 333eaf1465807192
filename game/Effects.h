#pragma once
// The sounds and sprite animations that the game starts, through one seam: each start goes to the
// sound server or the animation player, and first to an observer when one is set, so a test can
// hear what the rules asked for without a device. The game itself sets no observer.

#include <string>

struct AnimationState;

namespace Effects {

// A sound by name; a keep-playing flag makes it loop until the flag is false.
void PlaySound(const char* name, const bool* keepPlaying = nullptr);
// Starts (or advances) the action of the animation on the play state. An animation that no file
// holds leaves the state as it is.
void PlayAnimation(const std::string& animation, const char* action, AnimationState& state);

class Observer {
  public:
    virtual ~Observer() = default;
    virtual void OnSound(const char* name, const bool* keepPlaying) = 0;
    virtual void OnAnimation(const std::string& animation, const char* action) = 0;
};
// Null removes the observer.
void SetObserver(Observer* observer);

}  // namespace Effects
