// The whole game, headless: the shipped "Gameplay" scene loaded as the game loads it (every type, a data
// folder with the preference store and the save), every stand stocked through the interface with a bike at
// its value and auto-sale on, and the showroom opened from its control, so visitors walk in, offer, buy and
// steal. Each iteration is one fixed 0.02 s frame; stands emptied by a sale or a theft are stocked again
// between frames, outside the measured time. "frames_per_s" and "physics_steps_per_s" are per second of wall
// time spent in the frames.
#include "app/showroom/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"
#include "game/visitors/AIController.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* SCENE = "Gameplay";
constexpr double FRAME = 0.02;
// One minute of play from the same seed and clock, so runs measure the same frames.
constexpr int FRAMES = 3000;
constexpr int WARM_UP_FRAMES = 50;
constexpr uint32_t SEED = 7;
constexpr const char* START_CLOCK = "2026-03-02T10:00:00";
constexpr const char* BIKE_ENTRY = "UI/BaseCarsPanel/Pages/Sedan/Entry";
constexpr int SEDAN_ENTRIES = 5;

// Buys a catalogue bike for every empty stand and prices it at its value with auto-sale on, through the
// interface as the player does it at the stand. Returns how many stands were stocked.
int StockEmptyStands(engine::World& world) {
    GUIManage* ui = GUIManage::Instance;
    GameManager* registry = GameManager::Instance;
    if (!ui || !registry || !ui->input_CarSalePrice || !ui->autoSale) {
        return 0;
    }
    int stocked = 0;
    for (const engine::Ref<BaseHandler>& ref : registry->handlers) {
        BaseHandler* stand = ref.Get();
        if (!stand || stand->isHadCarForSale || stand->placedCar) {
            continue;
        }
        const std::string entryPath = BIKE_ENTRY + std::to_string(stocked % SEDAN_ENTRIES);
        engine::GameObject* entry = world.FindByPath(entryPath);
        ShowInUI* bike = entry ? entry->GetComponent<ShowInUI>() : nullptr;
        if (!bike) {
            engine::Log().error("bench: no bike entry at {}", entryPath);
            return stocked;
        }
        ui->currentBase = stand;
        bike->BuyFromBase();
        if (!stand->placedCar) {
            // Out of cash: the stand stays empty until a sale pays for its bike.
            continue;
        }
        ui->input_CarSalePrice->SetText(std::to_string(stand->carReference.carPrice));
        ui->PricingDone();
        ui->autoSale->SetIsOn(true);
        ui->AutoSaleToggle();
        ++stocked;
    }
    ui->currentBase = nullptr;
    return stocked;
}

void BM_GameplayFrames(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("showroom-bench-gameplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    spdlog::level::level_enum previousLevel = engine::Log().level();
    engine::Log().set_level(spdlog::level::warn);
    RegisterAllTypes();
    {
        engine::World world;
        world.GetRandom().Seed(SEED);
        world.GetClock().Set(*engine::DateTime::ParseIso(START_CLOCK));
        world.System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(data / "prefs.sqlite"));
        auto& saves = world.System<engine::SaveGame>();
        saves.SetFolder(data);
        saves.AddSavedScene(SCENE);
        if (!world.System<engine::SceneManager>().LoadNow(SCENE)) {
            state.SkipWithError("the Gameplay scene did not load");
        }
        // The first frames build the walkable mesh and run every first-frame moment.
        for (int i = 0; i < 2; ++i) {
            world.Step(FRAME);
        }
        // Bikes sold or stolen during the measured frames, each put back at once.
        int restocked = 0;
        const int stands =
            GameManager::Instance ? static_cast<int>(GameManager::Instance->handlers.size()) : 0;
        if (StockEmptyStands(world) != stands || stands == 0) {
            state.SkipWithError("the stands could not be stocked");
        } else if (GUIManage::Instance->OpenCloseShowroom(); !GameManager::IsShowroomOpen) {
            state.SkipWithError("the showroom did not open");
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            world.Step(FRAME);
            StockEmptyStands(world);
        }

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
        state.counters["stands"] = stands;
        state.counters["visitors"] = static_cast<double>(world.FindComponents<AIController>().size());
        state.counters["restocked"] = restocked;
        state.counters["frames_per_s"] = static_cast<double>(state.iterations()) / spent;
        state.counters["physics_steps_per_s"] = steps / spent;
        state.counters["longest_frame_ms"] = 1000.0 * longest;
        world.NotifyQuit();
    }
    engine::Log().set_level(previousLevel);
    std::filesystem::remove_all(data);
}

} // namespace

BENCHMARK(BM_GameplayFrames)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
