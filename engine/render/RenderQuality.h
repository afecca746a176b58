#pragma once

namespace engine {

// What each engine quality level costs: Low draws the scene at half resolution and stretches it over the
// window, Medium at full resolution, High adds the sun's shadows on the ground.
struct RenderQuality {
    float resolutionScale = 1.0f;
    bool planarShadows = false;

    // Levels outside 0..2 read as the nearest one.
    static RenderQuality ForLevel(int level);
    friend bool operator==(const RenderQuality&, const RenderQuality&) = default;
};

} // namespace engine
