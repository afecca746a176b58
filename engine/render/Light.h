#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The sun: parallel light shining along its object's forward (+Z), plus the ambient light that reaches every
// surface, and the sky and haze of an outdoor scene. A scene has one; when several are active the first to
// become active is used, and a scene without any is lit by a default sun from above.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.25f, 0.26f, 0.30f, 1.0f};
    // How much of the sun's light a shadow takes away: 0 none, 1 all (ambient light still reaches it).
    float shadowStrength = 0.8f;
    // A sky from the horizon's colour up to the zenith's in place of the camera's background; the horizon's
    // colour is also the haze's.
    bool showSky = false;
    Color skyColor{0.18f, 0.38f, 0.78f, 1.0f};
    Color horizonColor{0.62f, 0.72f, 0.82f, 1.0f};
    // How quickly distance fades into the haze: the share left after d metres is exp(-fogDensity * d).
    float fogDensity = 0.0f;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
