#include "game/animation/SetIKFoot.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/animation/IkFade.h"

namespace {

// The ray starts this far above the animated foot and reaches twice as far, so ground within a unit either
// way is found.
constexpr float RAY_RISE = 1.0f;
constexpr float RAY_LENGTH = 2.0f;

} // namespace

void SetIKFoot::Reflect() {
    engine::Reflection::Instance()
        .Register<SetIKFoot>("SetIKFoot")
        .Field("aboutIK", &SetIKFoot::aboutIK)
        .Field("isActiveIK", &SetIKFoot::isActiveIK)
        .Field("groundMask", &SetIKFoot::groundMask)
        .Field("footPlacementOffset", &SetIKFoot::footPlacementOffset)
        .Field("changeRate", &SetIKFoot::changeRate)
        .Field("footWeight", &SetIKFoot::footWeight)
        .Field("multiplierValue", &SetIKFoot::multiplierValue)
        .Field("anim", &SetIKFoot::anim)
        .Field("_footWeight", &SetIKFoot::_footWeight, engine::FIELD_RUNTIME)
        .Operation("SetActiveIK", &SetIKFoot::SetActiveIK);
}

void SetIKFoot::SetActiveIK(bool _condition) {
    isActiveIK = _condition;
}

void SetIKFoot::OnCreate() {
    aboutIK = "SETTING IK OF: FOOTS";
}

void SetIKFoot::OnActivate() {
    if (!anim) {
        anim = ik_fade::OwnAnimator(*this);
    }
}

void SetIKFoot::OnIkPass(int /*layer*/) {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    const float step = ik_fade::Step(*this, changeRate, multiplierValue);
    // Both ways the feet carry the fading weight: planted while active, gliding back to their animated pose
    // while not, so switching off never snaps them.
    _footWeight = ik_fade::MoveToward(_footWeight, isActiveIK ? footWeight : 0.0f, step);
    for (engine::IkGoal foot : {engine::IkGoal::LeftFoot, engine::IkGoal::RightFoot}) {
        animator->SetIkPositionWeight(foot, _footWeight);
        animator->SetIkRotationWeight(foot, _footWeight);
    }
    if (!isActiveIK && _footWeight <= 0.0f) {
        return;
    }
    AdjustFootIK(engine::IkGoal::LeftFoot, -engine::VEC_UP);
    AdjustFootIK(engine::IkGoal::RightFoot, -engine::VEC_UP);
}

void SetIKFoot::AdjustFootIK(engine::IkGoal ikGoal, const engine::Vec3& rayDir) {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    const engine::Vec3 origin = animator->GetIkPosition(ikGoal) + engine::VEC_UP * RAY_RISE;
    const auto hit =
        GetWorld().System<engine::PhysicsSystem>().Raycast(origin, rayDir, RAY_LENGTH, groundMask);
    if (!hit) {
        return;
    }
    animator->SetIkPosition(ikGoal, hit->point + hit->normal * footPlacementOffset);
    animator->SetIkRotation(ikGoal, engine::LookRotation(GetTransform().Forward(), hit->normal));
}
