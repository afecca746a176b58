/*
 * Answers bone and limb questions by indexing constant tables with the enumerator's value. The
 * entries follow the enum order and nothing checks the value's range, so a change to an enum must
 * be matched here.
 */
#include "engine/anim/HumanBone.h"

#include <array>

namespace engine {

namespace {
// A missing last entry would still compile and leave an empty name.
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> NAMES = {
    "Hips",         "Spine",         "Head",          "LeftUpperLeg",  "LeftLowerLeg",
    "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot",     "LeftUpperArm",
    "LeftLowerArm", "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand"};

// The foot at index 5 yields LeftLowerLeg, index 4. Apart from Hips, every parent has a lower
// index than its child, which HumanoidRig::Bind needs when it creates missing bones in order.
constexpr std::array<HumanBone, HUMAN_BONE_COUNT> PARENTS = {
    HumanBone::Hips,          HumanBone::Hips,          HumanBone::Spine,        HumanBone::Hips,
    HumanBone::LeftUpperLeg,  HumanBone::LeftLowerLeg,  HumanBone::Hips,         HumanBone::RightUpperLeg,
    HumanBone::RightLowerLeg, HumanBone::Spine,         HumanBone::LeftUpperArm, HumanBone::LeftLowerArm,
    HumanBone::Spine,         HumanBone::RightUpperArm, HumanBone::RightLowerArm};

constexpr std::array<Limb, IK_GOAL_COUNT> LIMBS = {
    Limb{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    Limb{HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    Limb{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    Limb{HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand}};
} // namespace

std::string_view HumanBoneName(HumanBone bone) {
    return NAMES[static_cast<size_t>(bone)];
}

HumanBone ParentBone(HumanBone bone) {
    return PARENTS[static_cast<size_t>(bone)];
}

Limb LimbOf(IkGoal goal) {
    return LIMBS[static_cast<size_t>(goal)];
}

} // namespace engine
