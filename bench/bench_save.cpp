// Save game: a dealership of 200 stands of the shipped stand types, each holding a shipped bike model, placed
// as the game places them (taken from the registry's pool, stand ghosts returned to it), with a registry
// that lists every stand and bike, every seventh stand holding a pending offer, kept in a preference store
// file. Each iteration saves the scene as the registry does (the snapshot, then the commit waited for) and
// loads it again into a fresh copy of the scene, then writes the same bytes to a file with an fsync and reads
// them back in the same run. The "ratio" counter is save plus load over that write plus read; "snapshot_ms"
// is the part of the save that runs on the game thread. BM_TradeFrame sets what a trade costs its frame.
#include "app/showroom/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateRef.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveGame.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int STANDS = 200;
constexpr int STAND_COLUMNS = 20;
constexpr const char* SCENE = "Bench";
// The registry and the parents it names, as the dealership scene has them.
constexpr const char* SCENE_FILE = R"({"objects": [
    {"name": "GameManager", "components": [
        {"type": "ObjectPool"},
        {"type": "GameManager", "basesParant": "Showroom/Stands", "baseCarsParent": "Showroom/DisplayedBikes"}]},
    {"name": "Showroom", "children": [{"name": "Stands"}, {"name": "DisplayedBikes"}]}]})";

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every bike the catalogues sell, used ones marked as the game marks them.
std::vector<Car> CatalogueBikes() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    std::vector<Car> bikes;
    for (const auto* list : {&settings.SedanCars, &settings.LuxuarySedanCars, &settings.SuperCars}) {
        bikes.insert(bikes.end(), list->begin(), list->end());
    }
    for (Car car : settings.UsedCars) {
        car.isUsedCar = true;
        car.usedDepreciation = 10;
        bikes.push_back(car);
    }
    return bikes;
}

// The dealership as a game would leave it: every stand with a bike on it and a price.
bool FillDealership() {
    GameManager* registry = GameManager::Instance;
    ObjectPool* pool = GameManager::objectPool.Get();
    const std::vector<CarBase>& types = GameSettingsData::Instance().carBases;
    const std::vector<Car> bikes = CatalogueBikes();
    if (!registry || !pool || types.empty() || bikes.empty()) {
        return false;
    }
    for (const CarBase& type : types) {
        pool->ReturnObject(pool->GetObject(engine::TemplateRef{type.baseGhostPrefab}));
    }
    for (int i = 0; i < STANDS; ++i) {
        const CarBase& type = types[static_cast<size_t>(i) % types.size()];
        engine::GameObject* standObject = pool->GetObject(engine::TemplateRef{type.baseOrignalPrefab});
        auto* stand = standObject ? standObject->GetComponent<BaseHandler>() : nullptr;
        if (!stand || !stand->carPlacement) {
            return false;
        }
        standObject->GetTransform().SetParent(&registry->basesParant->GetTransform(), false);
        standObject->GetTransform().SetPositionAndRotation(
            {static_cast<float>(i % STAND_COLUMNS) * 5.0f, 0.0f,
             static_cast<float>(i / STAND_COLUMNS) * 6.0f},
            engine::FromEuler({0.0f, 45.0f * static_cast<float>(i % 8), 0.0f}));
        standObject->SetActive(true);
        registry->AddBaseToList(stand);

        Car car = bikes[static_cast<size_t>(i) % bikes.size()];
        car.tyreNumber = i % 2;
        engine::GameObject* bike = pool->GetObject(engine::TemplateRef{car.carPrefab});
        auto* model = bike ? bike->GetComponent<CarModel>() : nullptr;
        if (!model) {
            return false;
        }
        const engine::Transform& placement = stand->carPlacement->GetTransform();
        bike->GetTransform().SetPositionAndRotation(placement.Position() + model->positionOffset,
                                                    placement.Rotation());
        bike->GetTransform().SetParent(&registry->baseCarsParent->GetTransform(), true);
        bike->SetActive(true);
        model->SetCarReference(car);
        stand->placedCar = bike;
        stand->carReference = car;
        stand->SetCarPlaced(car.carPrice + 100);
        if (i % 7 == 0) {
            stand->SetOfferedPrice(car.carPrice - 50);
        }
        registry->AddPurchasedCarToList(car);
    }
    return true;
}

// Every stand back, each with its bike carrying the stand's record, and the pool's ghosts waiting again.
bool CameBackWhole() {
    const GameManager* registry = GameManager::Instance;
    if (!registry || registry->handlers.size() != static_cast<size_t>(STANDS) ||
        registry->purchasedCars.size() != static_cast<size_t>(STANDS) || !GameManager::objectPool ||
        GameManager::objectPool->objectPool.empty()) {
        return false;
    }
    for (const engine::Ref<BaseHandler>& stand : registry->handlers) {
        const CarModel* model =
            stand && stand->placedCar ? stand->placedCar->GetComponent<CarModel>() : nullptr;
        if (!model || model->carReference != stand->carReference || !stand->isHadCarForSale) {
            return false;
        }
    }
    return true;
}

int CountObjects(engine::World& world) {
    int count = 0;
    world.ForEachObject([&count](engine::GameObject&) { ++count; });
    return count;
}

// A plain read: the whole file into one buffer in one call.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The bench's own assets (a scene of the registry and the parents it names, the shipped templates) and a
// World whose store is a file in a data folder of its own, with the dealership built in it.
class BenchDealership {
public:
    BenchDealership() : shipped_(engine::Assets::Root()), previousLevel_(engine::Log().level()) {
        // Every type the game loads, so the stands and bikes are made whole, as in the game.
        RegisterAllTypes();
        // The catalogues are read from the shipped settings asset before the bench's own assets take over.
        GameSettingsData::Instance();
        root_ =
            std::filesystem::temp_directory_path() / ("showroom-bench-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        const auto assets = root_ / "assets";
        WriteText(assets / "scenes/build.json", R"({"scenes": ["Bench"]})");
        WriteText(assets / "scenes/Bench.json", SCENE_FILE);
        std::filesystem::create_directory_symlink(shipped_ / "templates", assets / "templates");
        engine::Assets::SetRoot(assets);
        engine::Log().set_level(spdlog::level::warn);
        world_ = std::make_unique<engine::World>();
        auto& saves = world_->System<engine::SaveGame>();
        world_->System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(Data() / "prefs.sqlite"));
        saves.SetFolder(Data());
        saves.AddSavedScene(SCENE);
        built_ = Scenes().LoadNow(SCENE) && FillDealership();
    }
    ~BenchDealership() {
        world_.reset();
        engine::Log().set_level(previousLevel_);
        engine::Assets::SetRoot(shipped_);
        std::filesystem::remove_all(root_);
    }
    BenchDealership(const BenchDealership&) = delete;
    BenchDealership& operator=(const BenchDealership&) = delete;

    bool Built() const { return built_; }
    engine::World& World() { return *world_; }
    engine::SaveGame& Saves() { return world_->System<engine::SaveGame>(); }
    engine::SceneManager& Scenes() { return world_->System<engine::SceneManager>(); }
    engine::PreferenceStore& Store() { return world_->System<engine::Preferences>().Store(); }
    std::filesystem::path Data() const { return root_ / "data"; }

private:
    std::filesystem::path shipped_;
    spdlog::level::level_enum previousLevel_;
    std::filesystem::path root_;
    std::unique_ptr<engine::World> world_;
    bool built_ = false;
};

void BM_SaveAndLoadDealership(benchmark::State& state) {
    BenchDealership dealership;
    if (!dealership.Built()) {
        state.SkipWithError("the dealership could not be built from the shipped templates");
        return;
    }
    engine::SaveGame& saves = dealership.Saves();
    engine::PreferenceStore& store = dealership.Store();
    const int sceneObjects = CountObjects(dealership.World());
    double snapshotSeconds = 0.0;
    double saveSeconds = 0.0;
    double loadSeconds = 0.0;
    double writeSeconds = 0.0;
    double readSeconds = 0.0;
    size_t bytes = 0;
    const auto plainFile = dealership.Data() / "plain.json";
    for (auto _ : state) {
        // What the registry does before every save, then the commit waited for.
        const auto t0 = Clock::now();
        saves.DropStaleEntries();
        const bool saved = saves.Save();
        const auto t1 = Clock::now();
        store.Flush();
        const auto t2 = Clock::now();
        dealership.World().ClearScene();
        const auto t3 = Clock::now();
        dealership.Scenes().LoadNow(SCENE);
        const auto t4 = Clock::now();
        if (!saved || !CameBackWhole()) {
            state.SkipWithError("the dealership did not come back whole");
            break;
        }
        // The same bytes written and flushed to the disk, and read back.
        const std::string text = store.SavedScene(SCENE).value_or("");
        bytes = text.size();
        const auto t5 = Clock::now();
        std::string error;
        engine::WriteFileAtomically(plainFile, text, error);
        const auto t6 = Clock::now();
        benchmark::DoNotOptimize(ReadAll(plainFile));
        const auto t7 = Clock::now();

        snapshotSeconds += Seconds(t0, t1);
        saveSeconds += Seconds(t0, t2);
        loadSeconds += Seconds(t3, t4);
        writeSeconds += Seconds(t5, t6);
        readSeconds += Seconds(t6, t7);
        state.SetIterationTime(Seconds(t0, t2) + Seconds(t3, t4));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["objects"] = 2 * STANDS;
    state.counters["scene_objects"] = sceneObjects;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["snapshot_ms"] = 1000.0 * snapshotSeconds / n;
    state.counters["save_ms"] = 1000.0 * saveSeconds / n;
    state.counters["load_ms"] = 1000.0 * loadSeconds / n;
    state.counters["write_fsync_ms"] = 1000.0 * writeSeconds / n;
    state.counters["read_ms"] = 1000.0 * readSeconds / n;
    state.counters["ratio"] = (saveSeconds + loadSeconds) / (writeSeconds + readSeconds);
}

// What a trade costs the frame it happens in: an ordinary frame of the same dealership, the frame with a
// trade (balance set, snapshot taken, commit queued), and for comparison the same trade committed and flushed
// to the disk before the frame goes on, as a synchronous save would.
void BM_TradeFrame(benchmark::State& state) {
    BenchDealership dealership;
    if (!dealership.Built()) {
        state.SkipWithError("the dealership could not be built from the shipped templates");
        return;
    }
    engine::World& world = dealership.World();
    engine::PreferenceStore& store = dealership.Store();
    GameSettingsData& settings = GameSettingsData::Instance();
    constexpr double FRAME = 1.0 / 30.0;
    auto trade = [&] {
        store.BeginBatch();
        settings.SetCash(settings.Cash() - Decimal(1));
        dealership.Saves().DropStaleEntries();
        dealership.Saves().Save();
        store.CommitBatch();
    };
    double frameSeconds = 0.0;
    double tradeFrameSeconds = 0.0;
    double syncTradeFrameSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(FRAME);
        const auto t1 = Clock::now();
        trade();
        world.Step(FRAME);
        const auto t2 = Clock::now();
        // The queued commit lands outside any frame measured.
        store.Flush();
        const auto t3 = Clock::now();
        trade();
        store.Flush();
        world.Step(FRAME);
        const auto t4 = Clock::now();
        frameSeconds += Seconds(t0, t1);
        tradeFrameSeconds += Seconds(t1, t2);
        syncTradeFrameSeconds += Seconds(t3, t4);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = 1000.0 * frameSeconds / n;
    state.counters["trade_frame_ms"] = 1000.0 * tradeFrameSeconds / n;
    state.counters["synchronous_trade_frame_ms"] = 1000.0 * syncTradeFrameSeconds / n;
}

} // namespace

BENCHMARK(BM_SaveAndLoadDealership)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
