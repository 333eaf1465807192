#pragma once
// The loaded animations as text, one line per animation, action and GIF reference and one per
// compiled command, holding every field that the animation files set, so that two loads can be
// compared whole.

#include <string>

#include "engine/anim/Animation.h"

namespace animation_test {

inline std::string Described() {
    std::string text;
    for (const auto& animation : Animations::List) {
        text += "animation " + animation->name + "\n";
        for (const auto& action : animation->actions) {
            text += " action " + action->sName + " of " + action->animationName + " dir " +
                    std::to_string(action->dwNextDirection) + " delay " +
                    std::to_string(action->dwPlayingDelay) + " pivot " + std::to_string(action->nPivotX) +
                    "," + std::to_string(action->nPivotY) + " key " + action->sBindedKey + " status " +
                    std::to_string(action->compileStatus) + "\n";
            for (const auto& reference : action->gifReferences)
                text += "  gif " + reference->surfaceName + " " + reference->sAniGifName + " " +
                        std::to_string(reference->dwFrameSizeX) + "x" +
                        std::to_string(reference->dwFrameSizeY) + "x" + std::to_string(reference->dwFrames) +
                        " flips " + std::to_string(reference->bFlipX) + std::to_string(reference->bFlipY) +
                        "\n";
            for (const AnimationCommand& command : action->commands)
                text += "  command " + std::to_string(command.op) + " " + std::to_string(command.value) +
                        " " + command.text + "\n";
        }
    }
    return text;
}

}  // namespace animation_test
