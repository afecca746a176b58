#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyMap;
}

class CharacterMotor;
class WalkingControls;

// What both character rigs' input components share: walking from WASD or the on-screen stick, looking from
// the on-screen look area or the mouse (moved with the right button held, so the left one stays free for the
// interface), and the touch sensitivity the game sets from its settings. Disabling the component takes the
// rig's input away: it stops, and neither walks nor looks until enabled again.
class RigInput : public engine::Component {
public:
    static constexpr float DEFAULT_TOUCH_SENSITIVITY = 1.5f;
    static constexpr float MIN_TOUCH_SENSITIVITY = 0.05f;
    static constexpr float MAX_TOUCH_SENSITIVITY = 20.0f;

    static void Reflect();
    // The walking actions of the key map, with their default keys (WASD, Shift).
    static void DefineKeys(engine::KeyMap& keys);

    // The on-screen walking controls; when none is set, the first set in the scene is taken on activation.
    engine::Ref<WalkingControls> controls;
    // Metres per second at full stick or with a walking key, and with Shift held.
    float walkSpeed = 2.0f;
    float runSpeed = 4.5f;
    // Degrees turned per reference pixel dragged (or per mouse pixel), before the touch sensitivity.
    float degreesPerPixel = 0.1f;

    float TouchSensitivity() const { return touchSensitivity_; }
    // Clamped to a usable range; not-a-number keeps the current value. Both are logged.
    void SetTouchSensitivity(float sensitivity);

protected:
    // Only the two rigs' input components are made.
    RigInput() = default;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    CharacterMotor* Motor() const;
    // The ground velocity the walking input asks for, forward being the facing laid flat.
    engine::Vec3 ReadWalkVelocity(const engine::Vec3& facing) const;
    // Degrees to turn this frame: x to the right, y downwards.
    engine::Vec2 ReadLook() const;

private:
    // x right, y forward, length at most 1.
    engine::Vec2 ReadMove() const;
    // Walking or running speed for this frame.
    float ReadSpeed() const;

    engine::Ref<CharacterMotor> motor_;
    float touchSensitivity_ = DEFAULT_TOUCH_SENSITIVITY;
};
