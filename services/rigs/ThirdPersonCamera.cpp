/*
 * Keeps a camera on a circle of yaw and pitch around a pivot above its target. Orbit changes only
 * the two angles; Follow turns them into a position and rotation on activation and in each late
 * frame. ClearDistance casts rays from the pivot towards the camera to shorten the distance when
 * something is in the way. Without a target the camera stays where it is, though its angles can
 * still change.
 */
#include "services/rigs/ThirdPersonCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

// Closest the camera comes to the pivot when a wall is right behind the target.
constexpr float MIN_DISTANCE = 0.3f;

float SaneOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void ThirdPersonCamera::Reflect() {
    engine::Reflection::Instance()
        .Register<ThirdPersonCamera>("ThirdPersonCamera")
        .Field("target", &ThirdPersonCamera::target)
        .Field("distance", &ThirdPersonCamera::distance)
        .Field("pivotHeight", &ThirdPersonCamera::pivotHeight)
        .Field("startPitch", &ThirdPersonCamera::startPitch)
        .Field("minPitch", &ThirdPersonCamera::minPitch)
        .Field("maxPitch", &ThirdPersonCamera::maxPitch)
        .Field("wallMargin", &ThirdPersonCamera::wallMargin)
        .Field("yaw", &ThirdPersonCamera::yaw_, engine::FIELD_RUNTIME)
        .Field("pitch", &ThirdPersonCamera::pitch_, engine::FIELD_RUNTIME);
}

void ThirdPersonCamera::Orbit(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) {
        return;
    }
    // Yaw wraps round, so 350 plus 20 gives 10, while pitch stops at its limits.
    yaw_ = engine::Repeat(yaw_ + yawDegrees, 360.0f);
    // The limits are sorted first because std::clamp needs low <= high, and scene data may give
    // them the other way round.
    const float low = std::min(SaneOr(minPitch, 0.0f), SaneOr(maxPitch, 0.0f));
    const float high = std::max(SaneOr(minPitch, 0.0f), SaneOr(maxPitch, 0.0f));
    pitch_ = std::clamp(pitch_ + pitchDegrees, low, high);
}

Vec3 ThirdPersonCamera::GroundForward() const {
    // Yaw 0 gives (0, 0, 1) and yaw 90 gives (1, 0, 0). Pitch is left out, so looking down does
    // not slow the walk.
    const float radians = glm::radians(yaw_);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

void ThirdPersonCamera::OnActivate() {
    SnapBehindTarget();
    Follow();
}

void ThirdPersonCamera::OnLateFrame() {
    Follow();
}

void ThirdPersonCamera::SnapBehindTarget() {
    // Starting from zero and going through Orbit puts the start pitch under the same limits: with
    // a maximum of 60, a start of 80 becomes 60.
    pitch_ = 0.0f;
    Orbit(0.0f, SaneOr(startPitch, 0.0f));
    if (const engine::GameObject* followed = target.Get()) {
        const Vec3 facing = followed->GetTransform().Forward();
        if (facing.x != 0.0f || facing.z != 0.0f) {
            // The inverse of GroundForward: a target facing (-1, 0, 0) gives -90, stored as 270. A
            // target facing straight up or down has no heading, so the old yaw stays.
            yaw_ = engine::Repeat(glm::degrees(std::atan2(facing.x, facing.z)), 360.0f);
        }
    }
}

void ThirdPersonCamera::Follow() {
    const engine::GameObject* followed = target.Get();
    if (!followed) {
        return;
    }
    const engine::Quat view = engine::FromEuler({pitch_, yaw_, 0.0f});
    const Vec3 back = -(view * engine::VEC_FORWARD);
    const Vec3 pivot = followed->GetTransform().Position() + Vec3(0.0f, SaneOr(pivotHeight, 0.0f), 0.0f);
    // ClearDistance clamps between MIN_DISTANCE and this value, so it must not be the smaller of
    // the two.
    const float wanted = std::max(SaneOr(distance, MIN_DISTANCE), MIN_DISTANCE);
    GetTransform().SetPositionAndRotation(pivot + back * ClearDistance(pivot, back, wanted), view);
}

float ThirdPersonCamera::ClearDistance(const Vec3& pivot, const Vec3& back, float wanted) const {
    const float margin = std::max(SaneOr(wallMargin, 0.0f), 0.0f);
    auto& physics = GetWorld().System<engine::PhysicsSystem>();
    const engine::Transform& own = target->GetTransform();
    Vec3 from = pivot;
    float travelled = 0.0f;
    // The target's own body is passed through; anything else stops the camera short of it.
    for (int tries = 0; tries < 4; ++tries) {
        // The ray reaches past the camera by the margin, to notice a wall just behind it. For a
        // distance of 3.5 and a margin of 0.2 it is 3.7 long; a wall at 2.0 puts the camera at
        // 1.8, and one at 0.4 puts it at the minimum of 0.3.
        const auto hit = physics.Raycast(from, back, wanted + margin - travelled);
        if (!hit) {
            return wanted;
        }
        if (!hit->collider->GetTransform().IsChildOf(own)) {
            return std::clamp(travelled + hit->distance - margin, MIN_DISTANCE, wanted);
        }
        // The next ray starts slightly beyond the surface just hit, so that it does not meet the
        // same spot again.
        travelled += hit->distance + 0.05f;
        from = pivot + back * travelled;
    }
    return wanted;
}
