#pragma once

namespace engine {

// What each engine quality level costs. Low draws the scene at half resolution, stretched over the window,
// without the sun's shadows or highlights; Medium at full resolution with a shadow map, highlights and 2x
// multisampling; High with a sharper, filtered shadow map and 4x multisampling. Sky and haze cost next to
// nothing and stay at every level.
struct RenderQuality {
    float resolutionScale = 1.0f;
    // Texels along a side of the sun's shadow map; 0 draws no shadows.
    int shadowMapSize = 0;
    // Four filtered taps per pixel instead of one: softer shadow edges.
    bool softShadows = false;
    bool specular = false;
    // Samples per pixel for smoothing edges; 0 draws without multisampling.
    int samples = 0;

    // Levels outside 0..2 read as the nearest one.
    static RenderQuality ForLevel(int level);
    friend bool operator==(const RenderQuality&, const RenderQuality&) = default;
};

} // namespace engine
