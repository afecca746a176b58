// The whole game, headless: the shipped "Gameplay" scene open for business (OpenDealership.h), visitors
// walking in, offering, buying and stealing; stands emptied by a sale or a theft are stocked again between
// frames, outside the measured time. BM_GameplayFrames: each iteration is one fixed 0.02 s frame;
// "frames_per_s" and "physics_steps_per_s" are per second of wall time spent in the frames.
// BM_FastForwardDay: a whole day, with its longest frames listed. Both run as the headless game does, drawing
// nothing.
#include "OpenDealership.h"
#include "engine/anim/AnimationSystem.h"
#include "game/core/Decimal.h"
#include "game/core/GameSettingsData.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>
#include <sys/resource.h>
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

// What one frame of the fast-forwarded day cost and what happened in it, so the longest frames can be told
// apart: the game's own work (a trade, a new object) or the machine pausing the process (wall time far over
// the thread's CPU time, involuntary switches).
struct DayFrame {
    int index = 0;
    double wall = 0.0;
    double cpu = 0.0;
    long preempted = 0;
    int64_t physicsSteps = 0;
    int sold = 0;
    int stolen = 0;
    bool cashDown = false;
    long objectsMade = 0;
    bool sceneChanged = false;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

long InvoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// The stands showing a bike for sale, in the registry's order.
std::vector<bool> StandsForSale() {
    std::vector<bool> forSale;
    if (GameManager* registry = GameManager::Instance) {
        for (const engine::Ref<BaseHandler>& ref : registry->handlers) {
            const BaseHandler* stand = ref.Get();
            forSale.push_back(stand && stand->isHadCarForSale);
        }
    }
    return forSale;
}

std::string Happened(const DayFrame& f) {
    std::string out;
    auto add = [&](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    if (f.sold > 0) {
        add(std::to_string(f.sold) + " sold");
    }
    if (f.stolen > 0) {
        add(std::to_string(f.stolen) + " stolen");
    }
    if (f.cashDown) {
        add("cash charged");
    }
    if (f.objectsMade > 0) {
        add(std::to_string(f.objectsMade) + " objects made");
    }
    if (f.sceneChanged) {
        add("scene change");
    }
    if (f.preempted > 0) {
        add(std::to_string(f.preempted) + " preempted");
    }
    if (f.wall > 2.0 * f.cpu) {
        add("paused by the machine");
    }
    return out.empty() ? "-" : out;
}

// The frames longest by the measure `of` (wall or CPU time), with what happened in them.
void PrintLongestFrames(std::vector<DayFrame> frames, const char* by, double DayFrame::*of) {
    constexpr size_t SHOWN = 20;
    std::sort(frames.begin(), frames.end(),
              [&](const DayFrame& a, const DayFrame& b) { return a.*of > b.*of; });
    frames.resize(std::min(frames.size(), SHOWN));
    std::printf("The day's %zu longest frames by %s:\n", frames.size(), by);
    std::printf("%6s %9s %9s %6s  %s\n", "frame", "wall ms", "cpu ms", "steps", "what happened");
    for (const DayFrame& f : frames) {
        std::printf("%6d %9.3f %9.3f %6lld  %s\n", f.index, 1000.0 * f.wall, 1000.0 * f.cpu,
                    static_cast<long long>(f.physicsSteps), Happened(f).c_str());
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// A whole day of the open dealership fast-forwarded headless, in frames as long as the headless game's
// (1/30 s): "x_real_time" is game seconds per wall second. The goal of the longest frame is judged on wall
// time, "longest_vs_median" (what the player would feel); "cpu_longest_vs_median" is the same from the
// thread's CPU time, the game's own share without the machine's pauses, and "cpu_longest_quiet_vs_median"
// the same over the frames without a trade, a charge or a new object. Stands emptied by a sale or a theft
// are stocked again between frames, outside the measured time; the 20 longest frames are listed with what
// happened in them.
void BM_FastForwardDay(benchmark::State& state) {
    OpenDealership dealership(state);
    engine::World& world = dealership.World();
    world.System<engine::AnimationSystem>().SetPosesUnseen(true);
    auto& scenes = world.System<engine::SceneManager>();
    using Clock = std::chrono::steady_clock;
    std::vector<DayFrame> frames;
    frames.reserve(static_cast<size_t>(DAY_SECONDS / HEADLESS_FRAME) + 1);
    int restocked = 0;
    double spent = 0.0;
    for (auto _ : state) {
        frames.clear();
        const double gameStart = world.GetTime().time;
        while (world.GetTime().time - gameStart < DAY_SECONDS) {
            DayFrame f;
            f.index = static_cast<int>(frames.size());
            const std::vector<bool> forSale = StandsForSale();
            const Decimal cash = GameSettingsData::Instance().Cash();
            const std::string scene = scenes.ActiveSceneName();
            const auto objects = static_cast<long>(world.ObjectCount());
            const int64_t steps = world.GetTime().physicsStepCount;
            const long switches = InvoluntarySwitches();
            const double cpuStart = ThreadCpuSeconds();
            const auto start = Clock::now();
            world.Step(HEADLESS_FRAME);
            f.wall = std::chrono::duration<double>(Clock::now() - start).count();
            f.cpu = ThreadCpuSeconds() - cpuStart;
            f.preempted = InvoluntarySwitches() - switches;
            f.physicsSteps = world.GetTime().physicsStepCount - steps;
            f.objectsMade = std::max(0L, static_cast<long>(world.ObjectCount()) - objects);
            f.sceneChanged = scenes.ActiveSceneName() != scene;
            const Decimal cashAfter = GameSettingsData::Instance().Cash();
            const std::vector<bool> forSaleAfter = StandsForSale();
            for (size_t i = 0; i < std::min(forSale.size(), forSaleAfter.size()); ++i) {
                if (forSale[i] && !forSaleAfter[i]) {
                    ++(cashAfter > cash ? f.sold : f.stolen);
                }
            }
            f.cashDown = cashAfter < cash;
            frames.push_back(f);
            restocked += StockEmptyStands(world);
        }
        spent = std::accumulate(frames.begin(), frames.end(), 0.0,
                                [](double sum, const DayFrame& f) { return sum + f.wall; });
        state.SetIterationTime(spent);
    }
    if (frames.empty()) {
        return;
    }
    std::vector<double> walls;
    std::vector<double> cpus;
    for (const DayFrame& f : frames) {
        walls.push_back(f.wall);
        cpus.push_back(f.cpu);
    }
    const double medianWall = Median(walls);
    const double medianCpu = Median(cpus);
    const double longestWall = *std::max_element(walls.begin(), walls.end());
    const double longestCpu = *std::max_element(cpus.begin(), cpus.end());
    // Frames with no trade, no charge and nothing made: what the day costs between the game's events.
    double longestQuietCpu = 0.0;
    for (const DayFrame& f : frames) {
        if (f.sold == 0 && f.stolen == 0 && !f.cashDown && f.objectsMade == 0 && !f.sceneChanged) {
            longestQuietCpu = std::max(longestQuietCpu, f.cpu);
        }
    }
    std::printf("Median frame: wall %.3f ms, thread CPU %.3f ms\n", 1000.0 * medianWall, 1000.0 * medianCpu);
    PrintLongestFrames(frames, "wall time", &DayFrame::wall);
    PrintLongestFrames(frames, "the thread's CPU time", &DayFrame::cpu);
    state.counters["stands"] = dealership.Stands();
    state.counters["visitors"] = dealership.Visitors();
    state.counters["restocked"] = restocked;
    state.counters["x_real_time"] = DAY_SECONDS / spent;
    state.counters["median_frame_ms"] = 1000.0 * medianWall;
    state.counters["longest_frame_ms"] = 1000.0 * longestWall;
    state.counters["longest_vs_median"] = longestWall / medianWall;
    state.counters["cpu_median_frame_ms"] = 1000.0 * medianCpu;
    state.counters["cpu_longest_frame_ms"] = 1000.0 * longestCpu;
    state.counters["cpu_longest_vs_median"] = longestCpu / medianCpu;
    state.counters["cpu_longest_quiet_vs_median"] = longestQuietCpu / medianCpu;
}

} // namespace

BENCHMARK(BM_GameplayFrames)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastForwardDay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
