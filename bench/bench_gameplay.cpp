// The whole game, headless: the shipped "Gameplay" scene open for business (OpenDealership.h), visitors
// walking in, offering, buying and stealing; stands emptied by a sale or a theft are stocked again between
// frames, outside the measured time. BM_GameplayFrames: each iteration is one fixed 0.02 s frame;
// "frames_per_s" and "physics_steps_per_s" are per second of wall time spent in the frames.
// BM_FastForwardDay: a whole day. Both run as the headless game does, drawing nothing.
#include "OpenDealership.h"
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace {

using open_dealership::OpenDealership;
using open_dealership::StockEmptyStands;

constexpr double FRAME = 0.02;
// One minute of play from the same seed and clock, so runs measure the same frames.
constexpr int FRAMES = 3000;
// The dealership's day, and the frame of a headless run.
constexpr double DAY_SECONDS = 360.0;
constexpr double HEADLESS_FRAME = 1.0 / 30.0;

void BM_GameplayFrames(benchmark::State& state) {
    OpenDealership dealership(state);
    engine::World& world = dealership.World();
    world.System<engine::AnimationSystem>().SetPosesUnseen(true);
    // Bikes sold or stolen during the measured frames, each put back at once.
    int restocked = 0;
    using Clock = std::chrono::steady_clock;
    double spent = 0.0;
    double longest = 0.0;
    const int64_t stepsBefore = world.GetTime().physicsStepCount;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(FRAME);
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        spent += frame;
        longest = std::max(longest, frame);
        restocked += StockEmptyStands(world);
    }
    const double steps = static_cast<double>(world.GetTime().physicsStepCount - stepsBefore);
    state.counters["stands"] = dealership.Stands();
    state.counters["visitors"] = dealership.Visitors();
    state.counters["restocked"] = restocked;
    state.counters["frames_per_s"] = static_cast<double>(state.iterations()) / spent;
    state.counters["physics_steps_per_s"] = steps / spent;
    state.counters["longest_frame_ms"] = 1000.0 * longest;
}

// A whole day of the open dealership fast-forwarded headless, in frames as long as the headless game's
// (1/30 s): "x_real_time" is game seconds per wall second, "longest_vs_median" the longest frame over the
// median frame. Stands emptied by a sale or a theft are stocked again between frames, outside the measured
// time.
void BM_FastForwardDay(benchmark::State& state) {
    OpenDealership dealership(state);
    engine::World& world = dealership.World();
    world.System<engine::AnimationSystem>().SetPosesUnseen(true);
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(DAY_SECONDS / HEADLESS_FRAME) + 1);
    int restocked = 0;
    double spent = 0.0;
    for (auto _ : state) {
        frames.clear();
        const double gameStart = world.GetTime().time;
        while (world.GetTime().time - gameStart < DAY_SECONDS) {
            const auto start = Clock::now();
            world.Step(HEADLESS_FRAME);
            frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            restocked += StockEmptyStands(world);
        }
        spent = std::accumulate(frames.begin(), frames.end(), 0.0);
        state.SetIterationTime(spent);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) {
        return;
    }
    const double median = sorted[sorted.size() / 2];
    state.counters["stands"] = dealership.Stands();
    state.counters["visitors"] = dealership.Visitors();
    state.counters["restocked"] = restocked;
    state.counters["x_real_time"] = DAY_SECONDS / spent;
    state.counters["median_frame_ms"] = 1000.0 * median;
    state.counters["longest_frame_ms"] = 1000.0 * sorted.back();
    state.counters["longest_vs_median"] = sorted.back() / median;
}

} // namespace

BENCHMARK(BM_GameplayFrames)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastForwardDay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
