/*
 * Drives a character seen from behind: looking orbits the camera, and walking goes relative to the
 * camera's view while the body turns to face its path. The key, stick and look readings come from
 * RigInput, and the motor receives the resulting velocity.
 */
#include "services/rigs/ThirdPersonUserControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "services/rigs/CharacterMotor.h"
#include "services/rigs/ThirdPersonCamera.h"

#include <cmath>

using engine::Vec2;
using engine::Vec3;

void ThirdPersonUserControl::Reflect() {
    engine::Reflection::Instance()
        .Register<ThirdPersonUserControl>("ThirdPersonUserControl")
        .Base<RigInput>()
        .Field("cameraRig", &ThirdPersonUserControl::cameraRig)
        .Field("turnSpeed", &ThirdPersonUserControl::turnSpeed);
}

void ThirdPersonUserControl::OnActivate() {
    RigInput::OnActivate();
    if (cameraRig) {
        return;
    }
    for (ThirdPersonCamera* rig : GetWorld().FindComponents<ThirdPersonCamera>(true)) {
        // Takes the camera that follows this very object, so several characters can each have
        // their own. If none matches, the reference stays empty and the next activation searches
        // again.
        if (rig->target.Get() == &GetGameObject()) {
            cameraRig = rig;
            return;
        }
    }
}

void ThirdPersonUserControl::OnFrame() {
    ThirdPersonCamera* view = cameraRig.Get();
    if (view && view->IsActiveAndEnabled()) {
        const Vec2 look = ReadLook();
        // Orbiting comes before the velocity is worked out, so walking already uses this frame's
        // yaw.
        view->Orbit(look.x, look.y);
    }
    CharacterMotor* motor = Motor();
    if (!motor) {
        return;
    }
    engine::Transform& body = GetTransform();
    // A disabled camera is not turned but still gives the walking direction; with no camera at all
    // the body's own forward is used.
    const Vec3 velocity = ReadWalkVelocity(view ? view->GroundForward() : body.Forward());
    motor->SetVelocity(velocity);
    // Standing still leaves the body facing its last way, and a zero velocity could not be
    // normalized.
    if (glm::length(velocity) > 1e-3f) {
        const float step = std::isfinite(turnSpeed) ? std::abs(turnSpeed) : 0.0f;
        const float dt = static_cast<float>(GetWorld().GetTime().deltaTime);
        // The turn is limited per frame by the frame time: a turnSpeed of 360 at 0.02 seconds
        // allows a step of 7.2.
        body.SetRotation(engine::RotateTowards(body.Rotation(),
                                               engine::LookRotation(glm::normalize(velocity)), step * dt));
    }
}
