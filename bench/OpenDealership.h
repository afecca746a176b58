#pragma once

// The shipped "Gameplay" scene loaded as the game loads it (every type, a data folder with the preference
// store and the save), every stand stocked through the interface with a bike at its value and auto-sale on,
// and the showroom opened from its control: what the gameplay benchmarks run.
#include "app/showroom/TypeRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/visitors/AIController.h"
#include "tests/support/StockStands.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace open_dealership {

using stock_stands::StockEmptyStands;

constexpr const char* SCENE = "Gameplay";
constexpr double FRAME = 0.02;
constexpr int WARM_UP_FRAMES = 50;
constexpr uint32_t SEED = 7;
constexpr const char* START_CLOCK = "2026-03-02T10:00:00";

// The dealership open for business, from the same seed and clock on every run; the data folder is removed
// again at the end.
class OpenDealership {
public:
    explicit OpenDealership(benchmark::State& state)
        : data_(std::filesystem::temp_directory_path() /
                ("showroom-bench-gameplay-" + std::to_string(::getpid()))),
          previousLevel_(engine::Log().level()) {
        std::filesystem::remove_all(data_);
        engine::Log().set_level(spdlog::level::warn);
        RegisterAllTypes();
        world_ = std::make_unique<engine::World>();
        engine::World& world = *world_;
        world.GetRandom().Seed(SEED);
        world.GetClock().Set(*engine::DateTime::ParseIso(START_CLOCK));
        world.System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(data_ / "prefs.sqlite"));
        auto& saves = world.System<engine::SaveGame>();
        saves.SetFolder(data_);
        saves.AddSavedScene(SCENE);
        if (!world.System<engine::SceneManager>().LoadNow(SCENE)) {
            state.SkipWithError("the Gameplay scene did not load");
            return;
        }
        // The first frames build the walkable mesh and run every first-frame moment.
        for (int i = 0; i < 2; ++i) {
            world.Step(FRAME);
        }
        stands_ = GameManager::Instance ? static_cast<int>(GameManager::Instance->handlers.size()) : 0;
        if (StockEmptyStands(world) != stands_ || stands_ == 0) {
            state.SkipWithError("the stands could not be stocked");
        } else if (GUIManage::Instance->OpenCloseShowroom(); !GameManager::IsShowroomOpen) {
            state.SkipWithError("the showroom did not open");
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            world.Step(FRAME);
            StockEmptyStands(world);
        }
    }
    ~OpenDealership() {
        world_->NotifyQuit();
        world_.reset();
        engine::Log().set_level(previousLevel_);
        std::filesystem::remove_all(data_);
    }
    OpenDealership(const OpenDealership&) = delete;
    OpenDealership& operator=(const OpenDealership&) = delete;

    engine::World& World() { return *world_; }
    int Stands() const { return stands_; }
    double Visitors() const { return static_cast<double>(world_->FindComponents<AIController>().size()); }

private:
    std::filesystem::path data_;
    spdlog::level::level_enum previousLevel_;
    std::unique_ptr<engine::World> world_;
    int stands_ = 0;
};

} // namespace open_dealership
