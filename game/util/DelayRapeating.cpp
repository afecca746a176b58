#include "game/util/DelayRapeating.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

void DelayRapeating::Reflect() {
    engine::Reflection::Instance()
        .Register<DelayRapeating>("DelayRapeating")
        .Field("delay", &DelayRapeating::delay)
        .Field("onFinishDelay", &DelayRapeating::onFinishDelay)
        .Field("timer", &DelayRapeating::timer, engine::FIELD_RUNTIME);
}

void DelayRapeating::OnCreate() {
    repeating_ = StartSequence(Repeat());
}

void DelayRapeating::OnDeactivate() {
    // The engine stops sequences when the object leaves the scene, not when only this component is disabled.
    StopSequence(repeating_);
}

engine::Sequence DelayRapeating::Repeat() {
    co_await engine::WaitNextFrame{};
    for (;;) {
        timer += static_cast<float>(GetWorld().GetTime().deltaTime);
        if (timer >= delay) {
            // The excess is dropped, so the period is delay rounded up to whole frames.
            timer = 0.0f;
            onFinishDelay.Invoke();
        }
        co_await engine::WaitNextFrame{};
    }
}
