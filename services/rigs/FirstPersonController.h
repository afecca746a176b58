#pragma once

#include "engine/core/Ref.h"
#include "services/rigs/RigInput.h"

// The first-person rig's input component. Walking moves the rig along its own facing; looking turns the
// rig about the vertical and tips its eyes (the camera child) up and down. The shipped rig has its origin
// 0.5 m above its feet, as the view switch expects (the third-person rig stands on its origin), and its eyes
// 1.1 m above that.
class FirstPersonController : public RigInput {
public:
    static void Reflect();

    // The camera child at eye height; looking up and down tips it. May be none (the rig then only turns).
    engine::Ref<engine::GameObject> eyes;
    // How far the eyes tip up (negative) and down, in degrees.
    float minPitch = -80.0f;
    float maxPitch = 80.0f;

    float Pitch() const { return pitch_; }

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    float pitch_ = 0.0f;
};
