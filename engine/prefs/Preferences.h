#pragma once

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The World's preference store. Starts in memory; the application puts the file store of the data folder in.
// Once a frame it looks for a commit that failed: the store then holds what the file holds again, and
// listeners hear of it (the save system puts the scene back to match and tells the player).
class Preferences : public WorldSystem {
public:
    using FailureListener = std::function<void(const std::string& reason)>;

    explicit Preferences(World&) : store_(PreferenceStore::InMemory()) {}

    PreferenceStore& Store() { return *store_; }
    void Use(std::unique_ptr<PreferenceStore> store) { store_ = std::move(store); }

    // The store of World::Current(), for the game's static stored-value accessors.
    static PreferenceStore& Current();

    void AddFailureListener(FailureListener listener) { failureListeners_.push_back(std::move(listener)); }
    // Messages for the player about the store and the save (a trade undone, a damaged file kept aside),
    // waiting for an interface to show them; taking them empties the list.
    void AddNotice(std::string message) { notices_.push_back(std::move(message)); }
    std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }
    // Looks for a failed commit now rather than at the next frame (without waiting for one still running).
    void CheckCommits();

    void RunPhase(FramePhase phase) override;

private:
    std::unique_ptr<PreferenceStore> store_;
    std::vector<FailureListener> failureListeners_;
    std::vector<std::string> notices_;
};

} // namespace engine
