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
// The sun's view of a sphere of `radius` round `centre`, for its shadow map: parallel rays along
// `lightDirection`, the sphere filling the map's square, depth in [-1, 1] (casters up to `reach` metres
// sunwards of the sphere still in it). The centre is snapped to whole texels of a map `mapSize` across, so
// shadow edges hold still while the camera moves.
Mat4 SunShadowMatrix(const Vec3& lightDirection, const Vec3& centre, float radius, float reach, int mapSize);
// Colours are linear; the window shows gamma-encoded values. Alpha stays as it is.
inline constexpr float DISPLAY_GAMMA = 2.2f;
Color EncodeGamma(const Color& linear);

} // namespace engine
