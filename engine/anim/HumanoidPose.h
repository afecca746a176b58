#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

// A pose as offsets from the rig's rest pose: a local rotation per bone (applied after the rest rotation), a
// shift of the hips in the rig's own space, and a factor on the animated object's scale (for motions that
// pulse an object rather than move a body).
struct HumanoidPose {
    std::array<Quat, HUMAN_BONE_COUNT> rotations;
    Vec3 hipsOffset{0.0f};
    float scale = 1.0f;

    HumanoidPose() { rotations.fill(QuatIdentity()); }
    Quat& operator[](HumanBone bone) { return rotations[static_cast<size_t>(bone)]; }
    const Quat& operator[](HumanBone bone) const { return rotations[static_cast<size_t>(bone)]; }

    // weight 0 gives a, 1 gives b.
    static HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float weight) {
        HumanoidPose out;
        for (size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
            out.rotations[i] = Slerp(a.rotations[i], b.rotations[i], weight);
        }
        out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * weight;
        out.scale = a.scale + (b.scale - a.scale) * weight;
        return out;
    }
};

} // namespace engine
