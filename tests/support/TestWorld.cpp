/*
 * Steps a World in frames of one set length from a fixed seed and clock, and fills it with objects
 * made directly or from JSON text. StepSeconds turns a duration into whole frames and leaves the
 * stepping to StepFrames.
 */
#include "tests/support/TestWorld.h"

#include "engine/data/ObjectBuilder.h"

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
    // At the default 0.02 s, 0.05 s makes 2.5 and rounds up to 3 frames; zero or negative seconds
    // step none.
    const int frames =
        seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(seconds / frameTime_ - FRAME_COUNT_ALLOWANCE));
    StepFrames(frames);
    return frames;
}

GameObject& TestWorld::CreateObject(std::string name, GameObject* parent) {
    // Without a parent the null transform is passed on.
    return world_->CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
}

GameObject& TestWorld::Build(const std::string& json) {
    World::Batch batch(*world_);
    ObjectBuilder builder(*world_, "test.json");
    GameObject* object = builder.Add(Json::parse(json), nullptr);
    builder.Finish();
    EXPECT_EQ(builder.ErrorCount(), 0) << json;
    return *object;
}

std::string TestWorld::At(const Vec3& p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
}

PreferenceStore& TestWorld::Prefs() {
    if (!prefs_) {
        prefs_ = PreferenceStore::InMemory();
    }
    return *prefs_;
}

} // namespace engine
