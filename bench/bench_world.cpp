// Clearing a scene: the shipped "Gameplay" scene with its stands made up to N by the shipped stand templates
// (placed as the game places them, under "Showroom/Stands"), run for a frame, then cleared as a scene change
// clears it. Only the clearing is timed. "us_per_stand" is the clearing's time over the stand count: flat
// when destruction is linear in the scene, growing with N when it is not.
#include "app/showroom/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr const char* SCENE = "Gameplay";
constexpr const char* STANDS_PARENT = "Showroom/Stands";
constexpr std::array<const char*, 3> STAND_TEMPLATES = {"Stand_Basic", "Stand_Turntable", "Stand_Podium"};
constexpr double FRAME = 0.02;
constexpr uint32_t SEED = 7;
constexpr float SPACING = 6.0f;

// The scene with `stands` stands in all, after its first frame when asked; null when it did not load.
std::unique_ptr<engine::World> SceneWithStands(int stands, bool firstFrame, benchmark::State& state) {
    auto world = std::make_unique<engine::World>();
    world->GetRandom().Seed(SEED);
    if (!world->System<engine::SceneManager>().LoadNow(SCENE)) {
        state.SkipWithError("the Gameplay scene did not load");
        return nullptr;
    }
    engine::GameObject* parent = world->FindByPath(STANDS_PARENT);
    if (!parent) {
        state.SkipWithError("the Gameplay scene has no stands parent");
        return nullptr;
    }
    auto& templates = world->System<engine::TemplateLibrary>();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(stands))));
    for (int i = parent->GetTransform().ChildCount(); i < stands; ++i) {
        const engine::Vec3 at{SPACING * static_cast<float>(i % columns), 0.0f,
                              40.0f + SPACING * static_cast<float>(i / columns)};
        const char* name = STAND_TEMPLATES[static_cast<size_t>(i) % STAND_TEMPLATES.size()];
        if (!templates.Instantiate(name, at, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &parent->GetTransform())) {
            state.SkipWithError("a stand template did not instantiate");
            return nullptr;
        }
    }
    if (firstFrame) {
        world->Step(FRAME);
    }
    return world;
}

void ClearScene(benchmark::State& state, bool firstFrame) {
    const auto previousLevel = engine::Log().level();
    engine::Log().set_level(spdlog::level::err);
    RegisterAllTypes();
    const int stands = static_cast<int>(state.range(0));
    size_t objects = 0;
    double spent = 0.0;
    for (auto _ : state) {
        std::unique_ptr<engine::World> world = SceneWithStands(stands, firstFrame, state);
        if (!world) {
            break;
        }
        objects = 0;
        world->ForEachObject([&](engine::GameObject&) { ++objects; });
        const auto start = std::chrono::steady_clock::now();
        world->ClearScene();
        const double clearing =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(clearing);
        spent += clearing;
        world.reset();
    }
    engine::Log().set_level(previousLevel);
    state.counters["stands"] = stands;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["us_per_stand"] = 1e6 * spent / static_cast<double>(state.iterations()) / stands;
}

void BM_ClearSceneWithStands(benchmark::State& state) {
    ClearScene(state, true);
}

// The same scene cleared in the frame it was built, before any first-frame moment ran (a scene replaced as
// soon as it loaded, objects made and destroyed in one frame).
void BM_ClearSceneBeforeFirstFrame(benchmark::State& state) {
    ClearScene(state, false);
}

} // namespace

// Stand counts of 50, 200 and 800; three scenes each.
void StandCounts(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(200)->Arg(800)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ClearSceneWithStands)->Apply(StandCounts);
BENCHMARK(BM_ClearSceneBeforeFirstFrame)->Apply(StandCounts);

BENCHMARK_MAIN();
