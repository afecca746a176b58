/*
 * Turns by degreesPerSecond scaled with the frame's deltaTime, so speed doesn't depend on frame
 * rate.
 */
#include "app/showroom/sandbox/Spinner.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

void Spinner::Reflect() {
    engine::Reflection::Instance()
        .Register<Spinner>("Spinner")
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("turns", &Spinner::turns, engine::FIELD_RUNTIME);
}

void Spinner::OnFrame() {
    const float step = degreesPerSecond * static_cast<float>(GetWorld().GetTime().deltaTime);
    angle_ += step;
    // A loop, since one long frame can complete several turns: 350 plus a step of 400 leaves 30
    // and adds 2.
    while (angle_ >= 360.0f) {
        angle_ -= 360.0f;
        ++turns;
    }
    GetTransform().Rotate({0.0f, step, 0.0f});
}
