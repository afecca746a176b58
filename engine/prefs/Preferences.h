#pragma once

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace engine {

// The World's preference store. Starts in memory; the application puts the file store of the data folder in.
class Preferences : public WorldSystem {
public:
    explicit Preferences(World&) : store_(PreferenceStore::InMemory()) {}

    PreferenceStore& Store() { return *store_; }
    void Use(std::unique_ptr<PreferenceStore> store) { store_ = std::move(store); }

    // The store of World::Current(), for the game's static stored-value accessors.
    static PreferenceStore& Current();

private:
    std::unique_ptr<PreferenceStore> store_;
};

} // namespace engine
