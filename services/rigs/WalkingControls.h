#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class TouchJoystick;
class TouchLookArea;

// The on-screen walking controls as one set: the move stick and the look area. Sits on the root of the
// set, the object the interface shows and hides; the character rigs find it in the scene.
class WalkingControls : public engine::Component {
public:
    static void Reflect();

    engine::Ref<TouchJoystick> moveStick;
    engine::Ref<TouchLookArea> lookArea;

    // x right, y forward, length at most 1.
    engine::Vec2 Move() const;
    // Reference pixels dragged this frame.
    engine::Vec2 Look() const;
};
