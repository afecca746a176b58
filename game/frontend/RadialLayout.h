#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// Stands each child widget on a circle round this widget's centre, at the child's turn about z (clockwise
// on the screen from straight up). Turning this object therefore turns its children round: the reward
// wheel's segments ride round with the wheel.
class RadialLayout : public engine::Component {
public:
    static void Reflect();

    // Reference pixels from the centre to each child's centre.
    float radius = 200.0f;

    // The object's turn about z in the world, in degrees in [0, 360).
    static float TurnOf(const engine::Transform& transform);

protected:
    void OnLateFrame() override;
};
