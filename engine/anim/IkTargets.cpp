#include "engine/anim/IkTargets.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/anim/TwoBoneSolver.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The default look-at point, ahead of the head.
constexpr float LOOK_AHEAD = 2.0f;
// The chest takes at most this share of a look-at turn; the head the rest.
constexpr float BODY_SHARE = 0.5f;
// A head does not turn further than this from where the animation points it.
constexpr float MAX_LOOK_DEGREES = 75.0f;
// The hips come down at most this far to let a foot reach ground below its straight leg.
constexpr float MAX_HIPS_DROP = 0.3f;

// The turn that points `bone`'s forward axis at the target, limited to maxDegrees.
Quat TurnTowards(const Transform& bone, const Vec3& target, float maxDegrees) {
    const Quat turn = FromToRotation(bone.Forward(), target - bone.Position());
    const float angle = AngleBetween(QuatIdentity(), turn);
    return angle > maxDegrees ? Slerp(QuatIdentity(), turn, maxDegrees / angle) : turn;
}
// Where each weighted goal's limb end should go: its animated placement moved by the weight towards the goal.
std::array<Vec3, IK_GOAL_COUNT> Wanted(const HumanoidRig& rig,
                                       const std::array<IkTargets::Goal, IK_GOAL_COUNT>& goals) {
    std::array<Vec3, IK_GOAL_COUNT> wanted{};
    for (size_t i = 0; i < IK_GOAL_COUNT; ++i) {
        if (const Transform* end = rig.Bone(LimbOf(static_cast<IkGoal>(i)).end)) {
            wanted[i] = end->Position() + (goals[i].position - end->Position()) * goals[i].positionWeight;
        }
    }
    return wanted;
}

// How far the hips must come down for every weighted foot goal to be within its straight leg's reach: a foot
// planted on ground lower than the animation put it (the downhill foot on a ramp, a step down) cannot be
// reached by straightening a leg that is straight already. Never negative: the hips are never raised.
float HipsDrop(const HumanoidRig& rig, const std::array<IkTargets::Goal, IK_GOAL_COUNT>& goals,
               const std::array<Vec3, IK_GOAL_COUNT>& wanted) {
    float drop = 0.0f;
    for (IkGoal foot : {IkGoal::LeftFoot, IkGoal::RightFoot}) {
        const auto i = static_cast<size_t>(foot);
        const Limb limb = LimbOf(foot);
        if (goals[i].positionWeight <= 0.0f || !rig.HasLimb(limb)) {
            continue;
        }
        const Vec3 hip = rig.Bone(limb.upper)->Position();
        const Vec3 knee = rig.Bone(limb.middle)->Position();
        const float leg = glm::length(knee - hip) + glm::length(rig.Bone(limb.end)->Position() - knee);
        const Vec3 toTarget = wanted[i] - hip;
        const float across = toTarget.x * toTarget.x + toTarget.z * toTarget.z;
        if (across >= leg * leg) {
            continue;
        }
        drop = std::max(drop, -toTarget.y - std::sqrt(leg * leg - across));
    }
    return std::min(drop, MAX_HIPS_DROP);
}

} // namespace

void IkTargets::Reset(const HumanoidRig& rig) {
    for (size_t i = 0; i < IK_GOAL_COUNT; ++i) {
        const Limb limb = LimbOf(static_cast<IkGoal>(i));
        goals[i] = Goal{};
        hints[i] = Hint{};
        if (const Transform* end = rig.Bone(limb.end)) {
            goals[i].position = end->Position();
            goals[i].rotation = end->Rotation();
        }
        if (const Transform* middle = rig.Bone(limb.middle)) {
            hints[i].position = middle->Position();
        }
    }
    lookAt = LookAt{};
    if (const Transform* head = rig.Bone(HumanBone::Head)) {
        lookAt.position = head->Position() + head->Forward() * LOOK_AHEAD;
    }
}

void IkTargets::Apply(HumanoidRig& rig, const Transform& character) const {
    Transform* head = rig.Bone(HumanBone::Head);
    if (lookAt.weight > 0.0f && head) {
        if (Transform* spine = rig.Bone(HumanBone::Spine); spine && lookAt.bodyWeight > 0.0f) {
            const Quat turn = TurnTowards(*head, lookAt.position, MAX_LOOK_DEGREES);
            spine->SetRotation(Slerp(QuatIdentity(), turn, lookAt.weight * lookAt.bodyWeight * BODY_SHARE) *
                               spine->Rotation());
        }
        const Quat turn = TurnTowards(*head, lookAt.position, MAX_LOOK_DEGREES);
        head->SetRotation(Slerp(QuatIdentity(), turn, lookAt.weight * lookAt.headWeight) * head->Rotation());
    }
    // Taken before the hips move, so a partly weighted goal is not dragged down with them.
    const std::array<Vec3, IK_GOAL_COUNT> wanted = Wanted(rig, goals);
    if (Transform* hips = rig.Bone(HumanBone::Hips)) {
        if (const float drop = HipsDrop(rig, goals, wanted); drop > 0.0f) {
            hips->SetPosition(hips->Position() - VEC_UP * drop);
        }
    }
    for (size_t i = 0; i < IK_GOAL_COUNT; ++i) {
        const auto goalId = static_cast<IkGoal>(i);
        const Limb limb = LimbOf(goalId);
        const Goal& g = goals[i];
        if ((g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) || !rig.HasLimb(limb)) {
            continue;
        }
        TwoBoneGoal limbGoal;
        limbGoal.target = wanted[i];
        limbGoal.positionWeight = g.positionWeight > 0.0f ? 1.0f : 0.0f;
        limbGoal.rotation = g.rotation;
        limbGoal.rotationWeight = g.rotationWeight;
        limbGoal.hint = hints[i].position;
        limbGoal.hintWeight = hints[i].weight;
        // Knees bend forwards, elbows backwards.
        const bool leg = goalId == IkGoal::LeftFoot || goalId == IkGoal::RightFoot;
        limbGoal.defaultBend = leg ? character.Forward() : -character.Forward();
        SolveTwoBone(*rig.Bone(limb.upper), *rig.Bone(limb.middle), *rig.Bone(limb.end), limbGoal);
    }
}

} // namespace engine
