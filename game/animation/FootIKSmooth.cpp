/*
 * Fades each foot's IK weights towards targets or zero once per IK pass, depending on what a
 * downward ray finds. OnIkPass bundles the settings and running weights of each side into a Foot
 * and hands it to PlaceFoot, which casts the ray, moves the weights and sets the goal. The latest
 * ground hit is kept in one member for both feet, so the debug drawing must run right after the
 * hit it shows.
 */
#include "game/animation/FootIKSmooth.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/DebugLines.h"
#include "game/animation/IkFade.h"

namespace {

// The ray starts a unit above the animated foot and ends 0.2 below it: small steps only, a gap lets go.
constexpr float RAY_RISE = 1.0f;
constexpr float RAY_LENGTH = 1.2f;
const engine::Color NORMAL_LINE{0.2f, 0.4f, 1.0f, 1.0f};
const engine::Color AXIS_LINE{1.0f, 0.9f, 0.1f, 1.0f};

} // namespace

void FootIKSmooth::Reflect() {
    engine::Reflection::Instance()
        .Register<FootIKSmooth>("FootIKSmooth")
        .Field("IkActive", &FootIKSmooth::IkActive)
        .Field("WeightPositionRight", &FootIKSmooth::WeightPositionRight)
        .Field("WeightRotationRight", &FootIKSmooth::WeightRotationRight)
        .Field("WeightPositionLeft", &FootIKSmooth::WeightPositionLeft)
        .Field("WeightRotationLeft", &FootIKSmooth::WeightRotationLeft)
        .Field("changeRate", &FootIKSmooth::changeRate)
        .Field("multiplierValue", &FootIKSmooth::multiplierValue)
        .Field("_weightPositionRight", &FootIKSmooth::_weightPositionRight, engine::FIELD_RUNTIME)
        .Field("_weightRotationRight", &FootIKSmooth::_weightRotationRight, engine::FIELD_RUNTIME)
        .Field("_weightPositionLeft", &FootIKSmooth::_weightPositionLeft, engine::FIELD_RUNTIME)
        .Field("_weightRotationLeft", &FootIKSmooth::_weightRotationLeft, engine::FIELD_RUNTIME)
        .Field("anim", &FootIKSmooth::anim)
        .Field("offsetFoot", &FootIKSmooth::offsetFoot)
        .Field("RayMask", &FootIKSmooth::RayMask)
        .Field("DebugEnable", &FootIKSmooth::DebugEnable)
        .Field("FootRight", &FootIKSmooth::FootRight)
        .Field("FootLeft", &FootIKSmooth::FootLeft);
}

// The object's own animator replaces whatever anim held before this call. When the object has
// none, OnIkPass returns early.
void FootIKSmooth::OnCreate() {
    anim = ik_fade::OwnAnimator(*this);
}

void FootIKSmooth::OnIkPass(int /*layer*/) {
    engine::Animator* animator = anim.Get();
    if (!animator) {
        return;
    }
    // Worked out once so both feet fade at the same rate: with the defaults and a 0.02 s frame it
    // is 0.2 x 0.02 x 2 = 0.008, so a weight needs about 125 passes to go from 0 to 1.
    const float step = ik_fade::Step(*this, changeRate, multiplierValue);
    // The last two entries bind to references, so writing foot.position later changes
    // _weightPositionRight itself. The fade carries over between passes because of this, even
    // though Foot is a const local and the loop copies it.
    const Foot right{engine::IkGoal::RightFoot, WeightPositionRight, WeightRotationRight,
                     _weightPositionRight, _weightRotationRight};
    const Foot left{engine::IkGoal::LeftFoot, WeightPositionLeft, WeightRotationLeft, _weightPositionLeft,
                    _weightRotationLeft};
    for (const Foot& foot : {right, left}) {
        if (IkActive) {
            PlaceFoot(*animator, foot, step);
            continue;
        }
        // While switched off, no ray is cast and no goal is moved; only the weights run down to 0.
        foot.position = ik_fade::MoveToward(foot.position, 0.0f, step);
        foot.rotation = ik_fade::MoveToward(foot.rotation, 0.0f, step);
        animator->SetIkPositionWeight(foot.goal, foot.position);
        animator->SetIkRotationWeight(foot.goal, foot.rotation);
    }
}

void FootIKSmooth::PlaceFoot(engine::Animator& animator, const Foot& foot, float step) {
    // The ray is measured from the foot's IK position, not from the object's root, so a raised
    // foot searches from its own height.
    const engine::Vec3 origin = animator.GetIkPosition(foot.goal) + engine::VEC_UP * RAY_RISE;
    const auto found =
        GetWorld().System<engine::PhysicsSystem>().Raycast(origin, -engine::VEC_UP, RAY_LENGTH, RayMask);
    if (!found) {
        // Nothing within reach: the weights shrink and the goal position is left alone, so the
        // foot lets go gradually.
        foot.position = ik_fade::MoveToward(foot.position, 0.0f, step);
        foot.rotation = ik_fade::MoveToward(foot.rotation, 0.0f, step);
        animator.SetIkPositionWeight(foot.goal, foot.position);
        animator.SetIkRotationWeight(foot.goal, foot.rotation);
        return;
    }
    hit = {found->point, found->normal};
    foot.position = ik_fade::MoveToward(foot.position, foot.targetPosition, step);
    foot.rotation = ik_fade::MoveToward(foot.rotation, foot.targetRotation, step);
    animator.SetIkPositionWeight(foot.goal, foot.position);
    animator.SetIkRotationWeight(foot.goal, foot.rotation);
    animator.SetIkPosition(foot.goal, hit.point + offsetFoot);
    if (DebugEnable) {
        DrawDiagnostics();
    }
    // With a rotation target of 0 the foot's goal rotation is not touched here, although the
    // weight above is still sent.
    if (foot.targetRotation > 0.0f) {
        const engine::Vec3 forward = GetTransform().Forward();
        // Removes the part of forward that points along the normal, leaving a direction that lies
        // in the slope. On flat ground with a level forward the dot product is 0 and forward stays
        // as it is.
        const engine::Vec3 along = forward - hit.normal * glm::dot(forward, hit.normal);
        animator.SetIkRotation(foot.goal, engine::LookRotation(along, hit.normal));
    }
}

// For one frame: the ground normal seen across the left foot's side axis (blue), and that axis (yellow). With
// no FootLeft set, the rig's own left foot is used.
void FootIKSmooth::DrawDiagnostics() {
    const engine::Transform* foot = nullptr;
    if (const engine::GameObject* bone = FootLeft.Get()) {
        foot = &bone->GetTransform();
    } else if (const engine::Animator* animator = anim.Get()) {
        foot = animator->GetBoneTransform(engine::HumanBone::LeftFoot);
    }
    if (!foot) {
        return;
    }
    auto& lines = GetWorld().System<engine::DebugLines>();
    if (!lines.Enabled()) {
        return;
    }
    const engine::Vec3 side = foot->Right();
    // Taking out the share along the side axis leaves the tilt seen from the side, the one that
    // pitches the foot.
    const engine::Vec3 normal = hit.normal - side * glm::dot(hit.normal, side);
    lines.Add(hit.point, hit.point + normal, NORMAL_LINE);
    const engine::Vec3 at = foot->Position();
    lines.Add(at, at + side, AXIS_LINE);
}
