/*
 * The matrix and colour conversions between world, camera, screen and sun's view, as pure
 * functions. They share one convention, left-handed with +Z ahead and clip depth in -1..1, so
 * changing it in one function breaks its fit with the others.
 */
#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 ViewMatrix(const Vec3& cameraPosition, const Quat& cameraRotation) {
    // The inverse of the camera's placement: move it to the origin first, then undo its rotation.
    // A conjugate is the inverse only for a unit quaternion, hence the normalize.
    return glm::mat4_cast(glm::conjugate(glm::normalize(cameraRotation))) *
           glm::translate(Mat4(1.0f), -cameraPosition);
}

Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearClip, farClip);
}

std::optional<ScreenPoint> WorldToScreen(const Mat4& viewProjection, const Vec3& world, Vec2 screenSize) {
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    // With this projection clip.w is the distance ahead of the camera.
    if (clip.w <= 0.0f) {
        return std::nullopt;
    }
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Clip y points up and screen y down, so y is flipped: on 1920x1080, ndc (0, 1) lands at (960,
    // 0).
    return ScreenPoint{{(ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y}, clip.w};
}

Mat4 SunShadowMatrix(const Vec3& lightDirection, const Vec3& centre, float radius, float reach, int mapSize) {
    const Vec3 forward = glm::normalize(lightDirection);
    // Any up that is not the light's own direction will do.
    const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // Looking from the origin rather than from the centre keeps the texel grid fixed in the world
    // while the centre moves.
    const Mat4 look = glm::lookAtLH(Vec3(0.0f), forward, up);
    // Snapped in the light's own plane, where a texel is 2 radius / mapSize wide.
    Vec3 at = Vec3(look * Vec4(centre, 1.0f));
    // Radius 64 on a 2048 map gives texels of 0.0625, so x = 10.1 snaps to 10.0625. A map size of
    // 0 counts as 1 to avoid dividing by zero.
    const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
    at.x = std::floor(at.x / texel) * texel;
    at.y = std::floor(at.y / texel) * texel;
    const Mat4 projection = glm::orthoLH_NO(at.x - radius, at.x + radius, at.y - radius, at.y + radius,
                                            at.z - radius - reach, at.z + radius);
    return projection * look;
}

Color EncodeGamma(const Color& linear) {
    // Clamped first, because a negative base with a fractional power gives NaN.
    auto encode = [](float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 1.0f / DISPLAY_GAMMA); };
    return {encode(linear.r), encode(linear.g), encode(linear.b), linear.a};
}

} // namespace engine
