#include "game/util/AutoDisable.h"

#include "engine/data/TypeBuilder.h"

namespace Utilities {

void AutoDisable::Reflect() {
    engine::Reflection::Instance()
        .Register<AutoDisable>("AutoDisable")
        .Field("delay", &AutoDisable::delay)
        .Field("onDisable", &AutoDisable::onDisable);
}

void AutoDisable::OnActivate() {
    waiting_ = StartSequence(WaitThenRaise());
}

void AutoDisable::OnDeactivate() {
    // Also when only this component is disabled, which the engine does not treat as leaving the scene.
    StopSequence(waiting_);
}

engine::Sequence AutoDisable::WaitThenRaise() {
    co_await engine::WaitSeconds{delay};
    onDisable.Invoke();
}

} // namespace Utilities
