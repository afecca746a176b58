#include "game/util/AutoDisable.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>

namespace Utilities {

void AutoDisable::Reflect() {
    engine::Reflection::Instance()
        .Register<AutoDisable>("AutoDisable")
        .Field("delay", &AutoDisable::delay)
        .Field("onDisable", &AutoDisable::onDisable);
}

void AutoDisable::OnActivate() {
    endsAt_ = GetWorld().GetTime().time + delay;
    waiting_ = StartSequence(WaitThenRaise());
}

void AutoDisable::OnDeactivate() {
    // Also when only this component is disabled, which the engine does not treat as leaving the scene.
    StopSequence(waiting_);
    endsAt_.reset();
}

double AutoDisable::SecondsLeft() const {
    return endsAt_ ? std::max(0.0, *endsAt_ - GetWorld().GetTime().time) : 0.0;
}

engine::Sequence AutoDisable::WaitThenRaise() {
    co_await engine::WaitSeconds{delay};
    endsAt_.reset();
    onDisable.Invoke();
}

} // namespace Utilities
