#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "services/bike/BikeDynamics.h"

namespace engine {
class KeyMap;
class AudioSource;
class CharacterMover;
} // namespace engine
class RidingControls;

// The player's motorbike. While its active-control flag is on it rides: throttle, brake and steering from
// the on-screen riding controls or the arrow keys, moved every physics step through its CharacterMover, so
// walls stop it and gravity keeps it on the floor; the model leans into turns and the front wheel steers.
// While the flag is off it ignores all input and stands still where it is. The rider figure and the chase
// camera are shown only while the flag is on.
class BikeController : public engine::Component {
public:
    static void Reflect();
    // The riding actions of the key map, with their default keys (the arrows).
    static void DefineKeys(engine::KeyMap& keys);

    bool canControl = false;
    BikeDynamics dynamics;
    // Shown only while controlled; either may be none.
    engine::Ref<engine::GameObject> rider;
    engine::Ref<engine::GameObject> chaseCamera;
    // Leaned into turns about the bike's ground line; none leaves the look upright.
    engine::Ref<engine::GameObject> model;
    // Turned by the steering about its own vertical; may be none.
    engine::Ref<engine::GameObject> steering;
    // The on-screen riding controls; when none is set, the first set in the scene is taken on activation.
    engine::Ref<RidingControls> controls;
    // Fastest fall, metres per second.
    float maxFallSpeed = 30.0f;
    // The engine's looping sound, played while ridden: faster and higher as the bike speeds up and the
    // throttle opens. None rides silently.
    engine::Ref<engine::AudioSource> engineSound;
    // Playback rate of the engine sound at idle and at top speed with the throttle open.
    float idlePitch = 0.8f;
    float topPitch = 2.2f;

    // Switches the active-control flag; switching it off brings the bike to a stop at once.
    void SetCanControl(bool on);
    float Speed() const { return dynamics.Speed(); }

protected:
    void OnActivate() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    BikeDynamics::Controls ReadControls() const;
    void Ride(engine::CharacterMover& mover, float dt);
    void ShowRiding();
    void ShowPose();
    void SoundEngine();

    engine::Ref<engine::CharacterMover> mover_;
    engine::Quat steeringRest_{1.0f, 0.0f, 0.0f, 0.0f};
    float fallSpeed_ = 0.0f;
    float throttle_ = 0.0f;
    bool grounded_ = false;
    bool warnedNoMover_ = false;
};
