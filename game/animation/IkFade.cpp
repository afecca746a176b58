/*
 * Gives the IK components their frame-scaled fade step and their fallback animator. Doubling the
 * frame time doubles the step, so fades take equal time at different frame rates.
 */
#include "game/animation/IkFade.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ik_fade {

float Step(const engine::Component& component, float changeRate, float multiplierValue) {
    return changeRate * static_cast<float>(component.GetWorld().GetTime().deltaTime) * multiplierValue;
}

engine::Animator* OwnAnimator(engine::Component& component) {
    return component.GetGameObject().GetComponent<engine::Animator>();
}

} // namespace ik_fade
