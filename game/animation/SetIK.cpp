/*
 * Drives one limb's IK goal and its hint from target objects, once per IK pass. The setters only
 * store the wanted state; OnIkPass moves the running weights _posWeight and _rotWeight towards it
 * and sends them to the animator with the targets' current positions. Goal and hint share the
 * position weight, while rotation has its own.
 */
#include "game/animation/SetIK.h"

#include "engine/anim/Animator.h"
#include "engine/data/TypeBuilder.h"
#include "game/animation/IkFade.h"

#include <algorithm>
#include <cctype>

namespace {

float Clamped(float weight) {
    return std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

} // namespace

void SetIK::Reflect() {
    engine::Reflection::Instance()
        .Register<SetIK>("SetIK")
        .Field("aboutIK", &SetIK::aboutIK)
        .Field("isActiveIK", &SetIK::isActiveIK)
        .Field("hint", &SetIK::hint)
        .Field("goal", &SetIK::goal)
        .Field("hintTarget", &SetIK::hintTarget)
        .Field("goalTarget", &SetIK::goalTarget)
        .Field("changeRate", &SetIK::changeRate)
        .Field("posWeight", &SetIK::posWeight)
        .Field("rotWeight", &SetIK::rotWeight)
        .Field("multiplierValue", &SetIK::multiplierValue)
        .Field("anim", &SetIK::anim)
        .Field("_posWeight", &SetIK::_posWeight, engine::FIELD_RUNTIME)
        .Field("_rotWeight", &SetIK::_rotWeight, engine::FIELD_RUNTIME)
        .Operation("SetActiveIK", &SetIK::SetActiveIK)
        .Operation("SetHint", &SetIK::SetHint)
        .Operation("SetGoal", &SetIK::SetGoal)
        .Operation("SetPositionWeight", &SetIK::SetPositionWeight)
        .Operation("SetRotationWeight", &SetIK::SetRotationWeight)
        .Operation("SetHintTarget", &SetIK::SetHintTarget)
        .Operation("SetGoalTarget", &SetIK::SetGoalTarget);
}

void SetIK::SetActiveIK(bool _condition) {
    isActiveIK = _condition;
}

void SetIK::SetHint(engine::IkHint _hint) {
    hint = _hint;
}

void SetIK::SetGoal(engine::IkGoal _goal) {
    goal = _goal;
    // The label is built from goal, so it has to follow the assignment.
    Describe();
}

void SetIK::SetPositionWeight(float _weight) {
    posWeight = Clamped(_weight);
}

void SetIK::SetRotationWeight(float _weight) {
    rotWeight = Clamped(_weight);
}

void SetIK::SetHintTarget(engine::Ref<engine::GameObject> _target) {
    hintTarget = std::move(_target);
}

void SetIK::SetGoalTarget(engine::Ref<engine::GameObject> _target) {
    goalTarget = std::move(_target);
}

// There is no inspector to refresh the designers' label, so it is written when the goal is set or read.
void SetIK::Describe() {
    std::string name(engine::HumanBoneName(engine::LimbOf(goal).end));
    // The character is taken as unsigned char because std::toupper is undefined for negative
    // values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    aboutIK = "SETTING IK OF: " + name;
}

void SetIK::OnCreate() {
    Describe();
}

// Fills anim only when it is empty, so an animator assigned in the data is kept.
void SetIK::OnActivate() {
    if (!anim) {
        anim = ik_fade::OwnAnimator(*this);
    }
}

void SetIK::OnIkPass(int /*layer*/) {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    const float step = ik_fade::Step(*this, changeRate, multiplierValue);
    // Fading out needs no targets: the weights fall to 0 and the goal and hint positions are not
    // updated meanwhile.
    if (!isActiveIK) {
        _posWeight = ik_fade::MoveToward(_posWeight, 0.0f, step);
        _rotWeight = ik_fade::MoveToward(_rotWeight, 0.0f, step);
        animator->SetIkHintPositionWeight(hint, _posWeight);
        animator->SetIkPositionWeight(goal, _posWeight);
        animator->SetIkRotationWeight(goal, _rotWeight);
        return;
    }
    // The target is read anew each pass, so the knee or elbow follows a moving object. With no
    // hint target, no hint call is made in this branch.
    if (const engine::GameObject* target = hintTarget.Get()) {
        _posWeight = ik_fade::MoveToward(_posWeight, posWeight, step);
        animator->SetIkHintPositionWeight(hint, _posWeight);
        animator->SetIkHintPosition(hint, target->GetTransform().Position());
    }
    // Position and rotation fade separately, so a limb can reach its target while rotWeight stays
    // 0 and leaves the end bone's turn alone.
    if (const engine::GameObject* target = goalTarget.Get()) {
        _posWeight = ik_fade::MoveToward(_posWeight, posWeight, step);
        _rotWeight = ik_fade::MoveToward(_rotWeight, rotWeight, step);
        animator->SetIkPositionWeight(goal, _posWeight);
        animator->SetIkPosition(goal, target->GetTransform().Position());
        animator->SetIkRotationWeight(goal, _rotWeight);
        animator->SetIkRotation(goal, target->GetTransform().Rotation());
    }
}
