#pragma once

#include "engine/core/Ref.h"
#include "services/rigs/RigInput.h"

class ThirdPersonCamera;

// The third-person rig's input component. Walking goes relative to the view of the rig's camera (forward is
// away from the camera) and turns the character to face where it goes; looking orbits the camera.
class ThirdPersonUserControl : public RigInput {
public:
    static void Reflect();

    // The follow camera; when none is set, the scene's camera rig that follows this object is taken on
    // activation. Without one the character walks relative to its own facing.
    engine::Ref<ThirdPersonCamera> cameraRig;
    // Degrees per second the character turns towards where it walks.
    float turnSpeed = 720.0f;

protected:
    void OnActivate() override;
    void OnFrame() override;
};
