#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// The third-person view's camera rig, an object of its own: it follows the target (the third-person
// character) from behind and above, orbits it when the player looks about, and comes in closer rather than
// look through a wall. On activation it swings round behind the target, so a view switch starts behind the
// character.
class ThirdPersonCamera : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> target;
    // Metres from the point looked at, which is pivotHeight above the target's origin.
    float distance = 3.5f;
    float pivotHeight = 1.5f;
    // Degrees; positive looks down on the target.
    float startPitch = 15.0f;
    float minPitch = -20.0f;
    float maxPitch = 60.0f;
    // Kept between the camera and a wall behind it, in metres.
    float wallMargin = 0.2f;

    // Turns the view: yaw to the right, pitch downwards, in degrees.
    void Orbit(float yawDegrees, float pitchDegrees);
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    // The view's direction on the ground, for walking relative to it.
    engine::Vec3 GroundForward() const;

protected:
    void OnActivate() override;
    void OnLateFrame() override;

private:
    void SnapBehindTarget();
    void Follow();
    // How far from the pivot the camera may go before something other than the target is in the way.
    float ClearDistance(const engine::Vec3& pivot, const engine::Vec3& back, float wanted) const;

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};
