/*
 * Times a wait from activation and then invokes onDisable. OnActivate notes the end time for
 * SecondsLeft and starts the sequence that does the waiting; realTime picks the clock for both, so
 * the two agree only while it stays unchanged during a wait.
 */
#include "game/util/AutoDisable.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>

namespace Utilities {

void AutoDisable::Reflect() {
    engine::Reflection::Instance()
        .Register<AutoDisable>("AutoDisable")
        .Field("delay", &AutoDisable::delay)
        .Field("onDisable", &AutoDisable::onDisable)
        .Field("realTime", &AutoDisable::realTime);
}

void AutoDisable::OnActivate() {
    endsAt_ = Now() + delay;
    waiting_ = StartSequence(WaitThenRaise());
}

void AutoDisable::OnDeactivate() {
    // Also when only this component is disabled, which the engine does not treat as leaving the scene.
    StopSequence(waiting_);
    endsAt_.reset();
}

double AutoDisable::SecondsLeft() const {
    return endsAt_ ? std::max(0.0, *endsAt_ - Now()) : 0.0;
}

double AutoDisable::Now() const {
    const engine::Time& time = GetWorld().GetTime();
    return realTime ? time.realtimeSinceStartup : time.time;
}

engine::Sequence AutoDisable::WaitThenRaise() {
    if (realTime) {
        co_await engine::WaitRealSeconds{delay};
    } else {
        co_await engine::WaitSeconds{delay};
    }
    // Cleared before the event, so handlers read 0 seconds left and a wait they start by
    // reactivating the object keeps its own end time.
    endsAt_.reset();
    onDisable.Invoke();
}

} // namespace Utilities
