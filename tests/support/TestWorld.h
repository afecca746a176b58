#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {

// A World as tests want it: the generator seeded, the clock set, every frame the same length, and preferences
// kept in memory. Runs repeat exactly.
class TestWorld : public ::testing::Test {
public:
    static constexpr uint32_t SEED = 1234;
    static constexpr double DEFAULT_FRAME_TIME = 0.02;
    // A Monday morning.
    static constexpr DateTime START_CLOCK{2026, 3, 2, 10, 0, 0};

    TestWorld();
    // Ends the World (with every last moment) while the derived fixture's members still exist, so components
    // may refer to them to the end.
    void TearDown() override { world_.reset(); }

    World& GetWorld() { return *world_; }
    Time& GetTime() { return world_->GetTime(); }

    double FrameTime() const { return frameTime_; }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }

    void StepFrames(int frames);
    // Steps whole frames until at least `seconds` of frame time have passed; returns how many it stepped.
    int StepSeconds(double seconds);

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object (with its children) from scene-file text, as a scene load would make it; a data error fails
    // the test.
    GameObject& Build(const std::string& json);
    // A position as scene-file text.
    static std::string At(const Vec3& p);

    // Opened on first use, so tests that never touch preferences pay nothing for it.
    PreferenceStore& Prefs();

private:
    // Before the World, so components can still write preferences in their last moments.
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<World> world_ = std::make_unique<World>();
    double frameTime_ = DEFAULT_FRAME_TIME;
};

} // namespace engine
