#pragma once

#include "engine/anim/AnimatorController.h"

namespace engine::testing_controllers {

// A person with the states the visitors use, a speed parameter and a trigger that plays a one-shot.
inline AnimatorController Person() {
    AnimatorController c;
    c.parameters = {{"animSpeed", AnimatorParameterType::Float, 1.0f},
                    {"Cry", AnimatorParameterType::Trigger, 0.0f}};
    AnimatorLayer base;
    base.name = "Base";
    base.ikPass = true;
    base.defaultState = "Idle";
    base.states = {
        {"Idle", "idle", 1.0f, "", true, ""},        {"Walk", "walk", 1.0f, "animSpeed", true, ""},
        {"Run", "run", 1.0f, "animSpeed", true, ""}, {"Cry", "cry", 1.0f, "", false, "Idle"},
        {"Sit", "sit", 1.0f, "", false, ""},
    };
    base.transitions = {{"", "Cry", "Cry"}};
    c.layers = {base};
    return c;
}

} // namespace engine::testing_controllers
