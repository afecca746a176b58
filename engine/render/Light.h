#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The sun: parallel light shining along its object's forward (+Z), plus the ambient light that reaches every
// surface. A scene has one; when several are active the first to become active is used, and a scene without
// any is lit by a default sun from above.
class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.25f, 0.26f, 0.30f, 1.0f};
    // Shadows (at high quality) fall on the horizontal plane at this height.
    float shadowPlaneHeight = 0.0f;
    // 0 no shadow, 1 black.
    float shadowStrength = 0.45f;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
