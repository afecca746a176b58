/*
 * Keeps the list of switched-on animators and advances them in the animation phase. Animators
 * enter and leave it through their own activation callbacks.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    // Sweeps out refs that have gone null as well as the animator asked for.
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) {
        return;
    }
    const double dt = world_.GetTime().deltaTime;
    // A copy: IK passes may switch animators on or off.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators) {
        if (Animator* animator = ref.Get(); animator && animator->IsActiveAndEnabled()) {
            animator->Animate(dt, posesUnseen_);
        }
    }
    // The loop walked the copy, so dead refs are dropped from the live list here.
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

} // namespace engine
