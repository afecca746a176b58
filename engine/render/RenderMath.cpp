#include "engine/render/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 ViewMatrix(const Vec3& cameraPosition, const Quat& cameraRotation) {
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
    return ScreenPoint{{(ndc.x + 1.0f) * 0.5f * screenSize.x, (1.0f - ndc.y) * 0.5f * screenSize.y}, clip.w};
}

Mat4 PlanarShadowMatrix(const Vec3& lightDirection, float height) {
    // p' = p - d (p.y - h) / d.y, written as a matrix (glm is column-major: m[column][row]).
    const float sx = lightDirection.x / lightDirection.y;
    const float sz = lightDirection.z / lightDirection.y;
    Mat4 m(1.0f);
    m[1][0] = -sx;
    m[1][1] = 0.0f;
    m[1][2] = -sz;
    m[3][0] = sx * height;
    m[3][1] = height;
    m[3][2] = sz * height;
    return m;
}

Color EncodeGamma(const Color& linear) {
    auto encode = [](float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 1.0f / DISPLAY_GAMMA); };
    return {encode(linear.r), encode(linear.g), encode(linear.b), linear.a};
}

} // namespace engine
