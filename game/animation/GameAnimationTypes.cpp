/*
 * Registers the engine's animation types and then the three IK components; the static flag makes
 * repeated calls do nothing.
 */
#include "game/animation/GameAnimationTypes.h"

#include "engine/anim/AnimTypes.h"
#include "game/animation/FootIKSmooth.h"
#include "game/animation/SetIK.h"
#include "game/animation/SetIKFoot.h"

void RegisterGameAnimationTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterAnimTypes();
    SetIK::Reflect();
    SetIKFoot::Reflect();
    FootIKSmooth::Reflect();
}
