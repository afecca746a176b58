/*
 * Applies each frame's look and walk input to the rig: sideways look turns the body, vertical look
 * tips the eyes, and the walk velocity goes to the CharacterMotor. The body is turned before its
 * forward direction is read, so walking follows the facing of the same frame.
 */
#include "services/rigs/FirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "services/rigs/CharacterMotor.h"

#include <algorithm>

using engine::Vec2;

void FirstPersonController::Reflect() {
    engine::Reflection::Instance()
        .Register<FirstPersonController>("FirstPersonController")
        .Base<RigInput>()
        .Field("eyes", &FirstPersonController::eyes)
        .Field("minPitch", &FirstPersonController::minPitch)
        .Field("maxPitch", &FirstPersonController::maxPitch);
}

void FirstPersonController::OnActivate() {
    RigInput::OnActivate();
    // The eyes may have been tipped by the designer or by an earlier visit; carry on from there.
    if (const engine::GameObject* camera = eyes.Get()) {
        // Euler angles may come back as 350 for eyes tipped up by 10; the signed form, -10, keeps
        // the clamp in OnFrame from jumping to maxPitch.
        pitch_ = engine::DeltaAngle(0.0f, camera->GetTransform().LocalEulerAngles().x);
    }
}

void FirstPersonController::OnFrame() {
    const Vec2 look = ReadLook();
    engine::Transform& body = GetTransform();
    if (look.x != 0.0f) {
        body.SetRotation(engine::AngleAxis(look.x, engine::VEC_UP) * body.Rotation());
    }
    if (engine::GameObject* camera = eyes.Get(); camera && look.y != 0.0f) {
        // std::clamp needs its bounds in order, so limits entered the wrong way round are sorted
        // first.
        const float low = std::min(minPitch, maxPitch);
        const float high = std::max(minPitch, maxPitch);
        pitch_ = std::clamp(pitch_ + look.y, low, high);
        camera->GetTransform().SetLocalEulerAngles({pitch_, 0.0f, 0.0f});
    }
    if (CharacterMotor* motor = Motor()) {
        motor->SetVelocity(ReadWalkVelocity(body.Forward()));
    }
}
