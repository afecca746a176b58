#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "services/rigs/PointerWidget.h"

namespace engine {
class RectTransform;
}

// The on-screen move stick: pressed and dragged, it reads how far and which way the pointer is from the
// stick's centre. Needs a TouchArea and a RectTransform on its object.
class TouchJoystick : public PointerWidget {
public:
    static void Reflect();

    // The knob, moved to show the reading; its anchors should meet at the stick's centre. May be none.
    engine::Ref<engine::RectTransform> handle;
    // Reference pixels from the centre to full deflection; 0 or less takes half the stick's smaller side.
    float range = 0.0f;
    // Share of the range near the centre that reads as nothing, so a resting thumb does not creep.
    float deadZone = 0.1f;

    // x right, y forward (up the screen), length at most 1; zero while not held.
    engine::Vec2 Value() const;

protected:
    void OnLateFrame() override;
    void OnDeactivate() override;

private:
    float RangeInReferencePixels() const;
};
