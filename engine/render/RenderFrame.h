#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderQuality.h"

#include <string>
#include <vector>

namespace engine {

// The sun as one frame uses it; the defaults light a scene that has no Light of its own.
struct SunLight {
    // The way the light travels.
    Vec3 direction = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
    // Colour times intensity.
    Vec3 radiance{1.0f};
    Vec3 ambient{0.25f, 0.26f, 0.30f};
    float shadowStrength = 0.8f;
    // Without a sky the camera's background fills what no mesh covers.
    bool showSky = false;
    Vec3 sky{0.18f, 0.38f, 0.78f};
    Vec3 horizon{0.62f, 0.72f, 0.82f};
    float fogDensity = 0.0f;
};

// A room's lamp light: the box it fills, in world space, and its colour times intensity.
struct RoomBox {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 radiance{0.0f};
};

// A world label placed on the screen.
struct ScreenLabel {
    std::string text;
    Vec2 position{0.0f};
    Color color;
    float pixelHeight = 0.0f;
    float depth = 0.0f;
};

// Everything one frame draws, worked out from the scene without touching the GPU.
struct RenderFrame {
    Vec2 screenSize{0.0f};
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Color background = Color::Black();
    SunLight sun;
    // At most RoomLight::MAX_ROOMS.
    std::vector<RoomBox> rooms;
    RenderQuality quality;
    DrawList meshes;
    // Far to near, so nearer labels are drawn over farther ones.
    std::vector<ScreenLabel> labels;
};

} // namespace engine
