#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The bones of the small humanoid rig. Each is a scene object named like its enumerator.
enum class HumanBone {
    Hips,
    Spine,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
};
inline constexpr size_t HUMAN_BONE_COUNT = 15;

// The four end effectors that IK moves, and the four middle joints that steer how their limbs bend; a goal
// and its hint share their number (the left foot bends at the left knee).
enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class IkHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
inline constexpr size_t IK_GOAL_COUNT = 4;

std::string_view HumanBoneName(HumanBone bone);
// The parent bone, or the rig's own object for the hips (returned as Hips).
HumanBone ParentBone(HumanBone bone);

// The three bones of a goal's limb, from the body outwards.
struct Limb {
    HumanBone upper;
    HumanBone middle;
    HumanBone end;
};
Limb LimbOf(IkGoal goal);

} // namespace engine
