/*
 * Gives the reflection registry what it needs to handle animators by name: the controller's own
 * records first, then the humanoid enums, then the component with its data fields and callable
 * operations.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/TypeBuilder.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

void RegisterAnimTypes() {
    AnimatorController::Reflect();
    Reflection& r = Reflection::Instance();
    // Bone names come from HumanBoneName over the whole range 0 to HUMAN_BONE_COUNT - 1, so a bone
    // added within that count is registered without an edit here. The goals and hints below are
    // listed by hand and need one.
    std::vector<std::pair<HumanBone, std::string>> bones;
    for (size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        bones.emplace_back(bone, std::string(HumanBoneName(bone)));
    }
    r.Enum<HumanBone>("HumanBone", std::move(bones));
    r.Enum<IkGoal>("IkGoal", {{IkGoal::LeftFoot, "LeftFoot"},
                              {IkGoal::RightFoot, "RightFoot"},
                              {IkGoal::LeftHand, "LeftHand"},
                              {IkGoal::RightHand, "RightHand"}});
    r.Enum<IkHint>("IkHint", {{IkHint::LeftKnee, "LeftKnee"},
                              {IkHint::RightKnee, "RightKnee"},
                              {IkHint::LeftElbow, "LeftElbow"},
                              {IkHint::RightElbow, "RightElbow"}});
    r.Register<Animator>("Animator")
        .Field("controllerAsset", &Animator::controllerAsset)
        .Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("SetFloat", &Animator::SetFloat);
}

} // namespace engine
