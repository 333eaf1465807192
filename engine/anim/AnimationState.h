#pragma once
// The play state of a sprite animation, owned by its caller (every Item embeds one): which
// animation and action it plays, the frame shown, the next command of the action's frame script
// and its timers. The animation player advances it in steps of 5 ms of the millisecond clock.
//
// A state is reset once, when it is constructed (the values below). Nothing else resets it:
// starting another action changes only action, frame, commandIndex and lastTick (and the pivot,
// which every update of a playable action sets); wait and eventName carry over.

#include <cstdint>

struct AnimationState {
    int32_t animation = -1;     // index in Animations::List; -1: none
    int32_t action = -1;        // index in that animation's actions; -1: none
    int32_t frame = -1;         // the frame shown, numbered across the action's GIF references
    int32_t commandIndex = -1;  // the next command; -1 once the script has run past its end
    uint32_t lastTick = 0;      // clock time (ms) up to which steps have been run
    uint32_t wait = 0;          // ms still to wait before the next command runs
    float pivotX = 0;           // the current action's pivot, copied at every update
    float pivotY = 0;
    char eventName[32] = {};  // the name given by the last event command run; the game clears
                              // its first character once it has seen it

    // Back to the values of a new state.
    void Reset() { *this = AnimationState(); }
};
