/*
 * Turns a camera's fields into view and projection matrices and keeps it in the renderer's set of
 * cameras while it is active.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float MIN_FIELD_OF_VIEW = 1.0f;
constexpr float MAX_FIELD_OF_VIEW = 179.0f;
constexpr float MIN_NEAR_CLIP = 0.001f;
constexpr float MIN_CLIP_SPAN = 0.01f;
} // namespace

Camera* Camera::Main(World& world) {
    Renderer* renderer = world.FindSystem<Renderer>();
    return renderer ? renderer->MainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
    return engine::ViewMatrix(GetTransform().Position(), GetTransform().Rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    // Near is settled before far, since far is measured from it: near 5 with far 2 is drawn as 5
    // to 5.01.
    const float nearClip = std::max(nearClipPlane, MIN_NEAR_CLIP);
    const float farClip = std::max(farClipPlane, nearClip + MIN_CLIP_SPAN);
    return PerspectiveMatrix(fov, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

std::optional<ScreenPoint> Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    // A screen without height has no ratio to divide out, so it counts as square.
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return WorldToScreen(ProjectionMatrix(aspect) * ViewMatrix(), world, screenSize);
}

void Camera::OnActivate() {
    GetWorld().System<Renderer>().Cameras().Add(*this);
}

// Undoes OnActivate; the set holds plain pointers, so a camera left in it would dangle once
// destroyed.
void Camera::OnDeactivate() {
    GetWorld().System<Renderer>().Cameras().Remove(*this);
}

} // namespace engine
