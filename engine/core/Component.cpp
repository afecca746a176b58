#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

World& Component::GetWorld() const {
    return gameObject_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (gameObject_) {
        GetWorld().SyncComponent(*this);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->ActiveInScene()) {
        Log().warn("timed sequence not started: '{}' is not active in the scene",
                   gameObject_ ? gameObject_->Path() : std::string("(detached)"));
        return {};
    }
    return GetWorld().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    if (gameObject_) {
        GetWorld().Sequences().Stop(handle);
    }
    handle.Reset();
}

void Component::StopAllSequences() {
    if (gameObject_) {
        GetWorld().Sequences().StopAllOf(*this);
    }
}

} // namespace engine
