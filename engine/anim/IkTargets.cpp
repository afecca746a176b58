#include "engine/anim/IkTargets.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/anim/TwoBoneSolver.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
// The default look-at point, ahead of the head.
constexpr float LOOK_AHEAD = 2.0f;
// The chest takes at most this share of a look-at turn; the head the rest.
constexpr float BODY_SHARE = 0.5f;
// A head does not turn further than this from where the animation points it.
constexpr float MAX_LOOK_DEGREES = 75.0f;

// The turn that points `bone`'s forward axis at the target, limited to maxDegrees.
Quat TurnTowards(const Transform& bone, const Vec3& target, float maxDegrees) {
    const Quat turn = FromToRotation(bone.Forward(), target - bone.Position());
    const float angle = AngleBetween(QuatIdentity(), turn);
    return angle > maxDegrees ? Slerp(QuatIdentity(), turn, maxDegrees / angle) : turn;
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
    for (size_t i = 0; i < IK_GOAL_COUNT; ++i) {
        const auto goalId = static_cast<IkGoal>(i);
        const Limb limb = LimbOf(goalId);
        const Goal& g = goals[i];
        if ((g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) || !rig.HasLimb(limb)) {
            continue;
        }
        TwoBoneGoal limbGoal;
        limbGoal.target = g.position;
        limbGoal.positionWeight = g.positionWeight;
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
