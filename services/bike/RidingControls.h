#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HoldButton;

// The on-screen riding controls as one set: throttle, brake, steer left and steer right. Sits on the root
// of the set, the object the interface shows while the player rides; motorbike controllers find it in the
// scene.
class RidingControls : public engine::Component {
public:
    static void Reflect();

    engine::Ref<HoldButton> throttleButton;
    engine::Ref<HoldButton> brakeButton;
    engine::Ref<HoldButton> leftButton;
    engine::Ref<HoldButton> rightButton;

    float Throttle() const { return Held(throttleButton) ? 1.0f : 0.0f; }
    float Brake() const { return Held(brakeButton) ? 1.0f : 0.0f; }
    // -1 left, 1 right, 0 for neither or both.
    float Steer() const { return (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f); }

private:
    static bool Held(const engine::Ref<HoldButton>& button);
};
