#include "tests/support/TestWorld.h"

#include <cmath>

namespace engine {

namespace {
// 1.1 s of 0.1 s frames divides to a rounding above 11; that still means 11 frames.
constexpr double FRAME_COUNT_ALLOWANCE = 1e-9;
} // namespace

TestWorld::TestWorld() {
    world_->GetRandom().Seed(SEED);
    world_->GetClock().Set(START_CLOCK);
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(frameTime_);
    }
}

int TestWorld::StepSeconds(double seconds) {
    const int frames =
        seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(seconds / frameTime_ - FRAME_COUNT_ALLOWANCE));
    StepFrames(frames);
    return frames;
}

GameObject& TestWorld::CreateObject(std::string name, GameObject* parent) {
    return world_->CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
}

PreferenceStore& TestWorld::Prefs() {
    if (!prefs_) {
        prefs_ = PreferenceStore::InMemory();
    }
    return *prefs_;
}

} // namespace engine
