#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

// A line of text shown over a point in the world (a price above a stand): the object's position plus
// offset, in world space, projected onto the screen and centred there. It stays the same size on the
// screen whatever the distance; fontSize is its height in pixels of the 1920x1080 reference canvas, scaled
// with the window like the widgets are.
class WorldLabel : public Component {
public:
    static constexpr float DEFAULT_FONT_SIZE = 28.0f;

    std::string text;
    Color color = Color::White();
    float fontSize = DEFAULT_FONT_SIZE;
    Vec3 offset{0.0f};

    Vec3 AnchorPoint() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
