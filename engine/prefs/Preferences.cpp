#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"

namespace engine {

PreferenceStore& Preferences::Current() {
    if (World* world = World::Current()) {
        return world->System<Preferences>().Store();
    }
    // Reached only by code running without any World (a tool, a misbehaving test): never lose the call.
    static std::unique_ptr<PreferenceStore> orphan = PreferenceStore::InMemory();
    Log().warn("stored value used without a running world; an in-memory store serves it");
    return *orphan;
}

void Preferences::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        CheckCommits();
    }
}

void Preferences::CheckCommits() {
    const std::optional<std::string> failure = store_->TakeFailure();
    if (!failure) {
        return;
    }
    for (const FailureListener& listener : failureListeners_) {
        listener(*failure);
    }
}

} // namespace engine
