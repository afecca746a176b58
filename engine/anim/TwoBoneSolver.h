#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

// Where a limb's end should go, blended with where the animation put it.
struct TwoBoneGoal {
    Vec3 target{0.0f};
    float positionWeight = 0.0f;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float rotationWeight = 0.0f;
    // A point the middle joint should bend towards; at weight 0 it keeps the animated bend.
    Vec3 hint{0.0f};
    float hintWeight = 0.0f;
    // The bend of a limb held straight, where neither the hint nor the pose says which way (world space).
    Vec3 defaultBend{0.0f, 0.0f, 1.0f};
};

// Turns the upper and middle bones of a limb, keeping both bone lengths, so that its end reaches the target
// blended from its animated place by the position weight; a target out of reach gets the limb stretched
// towards it. The end's world rotation is its animated one blended towards the goal rotation.
void SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const TwoBoneGoal& goal);

// The shortest rotation taking the direction `from` to the direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

} // namespace engine
