/*
 * Bends a three-joint limb in world space so that its end meets a target. SolveTwoBone finds where
 * the middle joint must lie, then uses FromToRotation to turn the upper bone and after it the
 * middle one. The order matters, because turning the upper bone moves the joints below it. The
 * end's rotation is set last, from a copy taken at the start.
 */
#include "engine/anim/TwoBoneSolver.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float TINY = 1e-6f;
// Keeps the limb a hair short of fully straight or fully folded, where the bend plane is lost.
constexpr float REACH_MARGIN = 1e-4f;

// The part of v perpendicular to the unit direction dir, normalised; zero when there is none.
Vec3 Perpendicular(const Vec3& v, const Vec3& dir) {
    const Vec3 p = v - dir * glm::dot(v, dir);
    const float length = glm::length(p);
    return length > TINY ? p / length : Vec3(0.0f);
}
} // namespace

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < TINY || lt < TINY) {
        return QuatIdentity();
    }
    const Vec3 a = from / lf;
    const Vec3 b = to / lt;
    const float d = glm::dot(a, b);
    // The general formula below would shrink to a zero quaternion here, which cannot be
    // normalised.
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to both.
        Vec3 axis = glm::cross(VEC_RIGHT, a);
        if (glm::length(axis) < TINY) {
            axis = glm::cross(VEC_UP, a);
        }
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, cross product) gives the half-angle quaternion without trigonometry:
    // at 90 degrees it is 1 and a unit axis, scaled to cos 45 and sin 45.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

void SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const TwoBoneGoal& goal) {
    const Quat animatedEnd = end.Rotation();
    if (goal.positionWeight > 0.0f) {
        const Vec3 a = upper.Position();
        const Vec3 b = middle.Position();
        const Vec3 c = end.Position();
        const float upperLength = glm::length(b - a);
        const float lowerLength = glm::length(c - b);
        const Vec3 target = c + (goal.target - c) * goal.positionWeight;
        const Vec3 toTarget = target - a;
        const float reach = glm::length(toTarget);
        if (upperLength > TINY && lowerLength > TINY && reach > TINY) {
            const Vec3 dir = toTarget / reach;
            // Bones of 0.42 and 0.40 allow distances from 0.0201 to 0.8199.
            const float distance = std::clamp(reach, std::abs(upperLength - lowerLength) + REACH_MARGIN,
                                              upperLength + lowerLength - REACH_MARGIN);
            // Only the part of the pole sideways to the target line counts; each fallback below
            // runs when the one before is parallel to that line.
            const Vec3 pole = b + (goal.hint - b) * goal.hintWeight;
            Vec3 bend = Perpendicular(pole - a, dir);
            if (bend == Vec3(0.0f)) {
                bend = Perpendicular(goal.defaultBend, dir);
            }
            if (bend == Vec3(0.0f)) {
                bend = Perpendicular(VEC_RIGHT, dir);
            }
            if (bend == Vec3(0.0f)) {
                bend = Perpendicular(VEC_UP, dir);
            }
            // Law of cosines at the upper joint.
            const float cosUpper =
                std::clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                               (2.0f * upperLength * distance),
                           -1.0f, 1.0f);
            const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
            // With lengths 3 and 4 and distance 5, the cosine is 0.6 and the sine 0.8, so the
            // joint sits 1.8 along and 2.4 sideways, exactly 4 from the target point.
            const Vec3 newMiddle = a + dir * (upperLength * cosUpper) + bend * (upperLength * sinUpper);
            upper.SetRotation(FromToRotation(b - a, newMiddle - a) * upper.Rotation());
            // Read again because the upper bone's turn has moved both joints.
            const Vec3 m = middle.Position();
            middle.SetRotation(FromToRotation(end.Position() - m, a + dir * distance - m) *
                               middle.Rotation());
        }
    }
    if (goal.positionWeight > 0.0f || goal.rotationWeight > 0.0f) {
        end.SetRotation(Slerp(animatedEnd, goal.rotation, goal.rotationWeight));
    }
}

} // namespace engine
