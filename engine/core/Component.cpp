/*
 * Connects a component to its object and world: lookups, enabling and timed sequences all go
 * through gameObject_. Changing the enabled state or stopping sequences is allowed while detached,
 * but GetTransform and GetWorld need an object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // The last of the type's list takes this one's place.
    if (typeList_) {
        // Removal takes constant time but changes the list's order. If this is the last entry, it
        // overwrites itself and is then popped.
        Component* last = typeList_->back();
        (*typeList_)[typeSlot_] = last;
        last->typeSlot_ = typeSlot_;
        typeList_->pop_back();
    }
}

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

World& Component::GetWorld() const {
    return gameObject_->GetWorld();
}

// Reached when a subclass does not override the moment; it then asks the world to drop this
// component from it. The other two defaults work alike.
void Component::OnFrame() {
    GetWorld().DropMoment(*this, World::Moment::Frame);
}

void Component::OnPhysicsStep() {
    GetWorld().DropMoment(*this, World::Moment::PhysicsStep);
}

void Component::OnLateFrame() {
    GetWorld().DropMoment(*this, World::Moment::LateFrame);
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
    // The caller's handle is cleared even when the component is detached.
    handle.Reset();
}

void Component::StopAllSequences() {
    if (gameObject_) {
        GetWorld().Sequences().StopAllOf(*this);
    }
}

} // namespace engine
