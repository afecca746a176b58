#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderMath.h"

#include <optional>

namespace engine {

// A view into the scene from its object, looking along the object's forward (+Z) with its up (+Y). The
// scene is drawn from the main camera: the one with the highest priority among the active and enabled
// cameras, and of those the one that became active first.
class Camera : public Component {
public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;

    // Vertical, in degrees.
    float fieldOfView = DEFAULT_FIELD_OF_VIEW;
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    int priority = 0;
    Color backgroundColor{0.10f, 0.11f, 0.13f, 1.0f};

    // Null when no camera is active.
    static Camera* Main(World& world);

    Mat4 ViewMatrix() const;
    // Bad designer values (a field of view outside 1..179 degrees, clip planes out of order) are drawn with
    // the nearest sound ones rather than a broken matrix.
    Mat4 ProjectionMatrix(float aspect) const;
    // Pixels from the top left of a screen of that size; nothing for a point behind the camera.
    std::optional<ScreenPoint> WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
