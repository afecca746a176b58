// Frame-loop overhead: what the World costs per component call when the calls themselves do nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

constexpr int COMPONENTS = 10000;
constexpr double FRAME = engine::Time::DEFAULT_FIXED_STEP;

class Idle : public engine::Component {
protected:
    void OnFrame() override {}
    void OnPhysicsStep() override {}
};

void Populate(engine::World& world) {
    for (int i = 0; i < COMPONENTS; ++i) {
        world.CreateObject("Idle" + std::to_string(i)).AddComponent<Idle>();
    }
    world.Step(FRAME); // first frames out of the way
}

// Steps frames and reports the frame's cost divided by the calls it made. The late call every component also
// gets (the empty default) is part of that cost.
void MeasureFrames(benchmark::State& state, engine::World& world, int callsPerComponent) {
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(FRAME);
        spent += Clock::now() - start;
    }
    const double calls =
        static_cast<double>(state.iterations()) * COMPONENTS * static_cast<double>(callsPerComponent);
    state.counters["ns_per_call"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) / calls;
    state.counters["components"] = COMPONENTS;
}

// One physics step and one every-frame call per component per frame.
void BM_FrameWithPhysicsStep(benchmark::State& state) {
    engine::World world;
    Populate(world);
    const int64_t stepsBefore = world.GetTime().physicsStepCount;
    MeasureFrames(state, world, 2);
    if (world.GetTime().physicsStepCount - stepsBefore != static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("expected exactly one physics step per frame");
    }
}
BENCHMARK(BM_FrameWithPhysicsStep)->Unit(benchmark::kMicrosecond);

// Time scale 0: no physics steps, so only the every-frame calls.
void BM_FrameOnly(benchmark::State& state) {
    engine::World world;
    Populate(world);
    world.GetTime().timeScale = 0.0;
    MeasureFrames(state, world, 1);
}
BENCHMARK(BM_FrameOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
