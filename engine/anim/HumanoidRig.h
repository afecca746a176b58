#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {

// The bones of a person as child objects of the animated object: hips, spine, head, upper and lower legs,
// feet, upper and lower arms, hands. Binding takes the descendants named after the bones (their placement
// then is the rest pose) and builds the missing ones at the places of a person about 1.75 m tall standing at
// the object's origin, facing +Z. A bone destroyed later is simply left out of the pose.
class HumanoidRig {
public:
    void Bind(GameObject& root);
    bool IsBound() const { return bound_; }
    // Null before binding or once the bone's object is gone.
    Transform* Bone(HumanBone bone) const;
    // True when every bone of the limb still exists.
    bool HasLimb(const Limb& limb) const;

    // Sets every bone to its rest placement turned by the pose, and moves the hips by the pose's offset.
    void ApplyPose(const HumanoidPose& pose);

private:
    struct Slot {
        Ref<GameObject> object;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::array<Slot, HUMAN_BONE_COUNT> bones_;
    bool bound_ = false;
};

} // namespace engine
