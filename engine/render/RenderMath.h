#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {

// A point on the screen: pixels from the top left, y growing downwards (as input and widgets count), and
// its distance in front of the camera along the view direction.
struct ScreenPoint {
    Vec2 position{0.0f};
    float depth = 0.0f;
};

// From world space into the camera's view space, where +Z looks ahead, +X is right and +Y up.
Mat4 ViewMatrix(const Vec3& cameraPosition, const Quat& cameraRotation);
// Perspective for a left-handed view space; the vertical field of view is in degrees.
Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
// Nothing for a point at or behind the camera's plane; points beside the screen are still placed.
std::optional<ScreenPoint> WorldToScreen(const Mat4& viewProjection, const Vec3& world, Vec2 screenSize);
// Flattens points onto the horizontal plane at `height` along the light's travel direction, which must
// point downwards (direction.y < 0): the shape of a shadow cast on level ground.
Mat4 PlanarShadowMatrix(const Vec3& lightDirection, float height);
// Colours are linear; the window shows gamma-encoded values. Alpha stays as it is.
inline constexpr float DISPLAY_GAMMA = 2.2f;
Color EncodeGamma(const Color& linear);

} // namespace engine
