#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class HumanoidRig;
class Transform;

// What the IK pass asks of the pose. Every pass starts from the animated pose: goals at their bones' world
// placement, hints at the knees and elbows, the look-at point straight ahead of the head, and every weight 0,
// so nothing carries over from an earlier pass.
struct IkTargets {
    struct Goal {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Hint {
        Vec3 position{0.0f};
        float weight = 0.0f;
    };
    struct LookAt {
        Vec3 position{0.0f};
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
    };

    std::array<Goal, IK_GOAL_COUNT> goals;
    std::array<Hint, IK_GOAL_COUNT> hints;
    LookAt lookAt;

    void Reset(const HumanoidRig& rig);
    // Bends the rig towards the targets: the look-at first (it moves the arms with the chest), then the hips
    // down as far as a foot goal lies beyond its straight leg (so both feet stand on uneven ground), then
    // each limb whose goal has a weight, with a two-bone solver.
    void Apply(HumanoidRig& rig, const Transform& character) const;
};

} // namespace engine
