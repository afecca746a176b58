// Save game: a dealership of 200 stands of the shipped stand types, each holding a shipped bike model, placed
// as the game places them (taken from the registry's pool, stand ghosts returned to it), with a registry
// that lists every stand and bike, every seventh stand holding a pending offer. Each iteration saves the
// scene as the registry does and loads it again into a fresh copy of the scene, then writes and reads the
// same bytes with a plain write and flush in the same run. The "ratio" counter is save plus load over plain
// write plus read; "atomic_write_ms" is the same bytes through the save's atomic write alone (write, fsync,
// rename), so the share of durability in the ratio can be read off.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateRef.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveGame.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GameUiTypes.h"
#include "game/util/GameUtilTypes.h"
#include "game/visitors/GameVisitorTypes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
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

void Register() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterNavTypes();
    RegisterGameCoreTypes();
    RegisterGameUtilTypes();
    RegisterGameFloorTypes();
    RegisterGameUiTypes();
    RegisterGameVisitorTypes();
}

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

void BM_SaveAndLoadDealership(benchmark::State& state) {
    Register();
    const auto shipped = engine::Assets::Root();
    // The catalogues are read from the shipped settings asset before the bench's own assets take over.
    GameSettingsData::Instance();
    const auto root =
        std::filesystem::temp_directory_path() / ("showroom-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto assets = root / "assets";
    const auto data = root / "data";
    WriteText(assets / "scenes/build.json", R"({"scenes": ["Bench"]})");
    WriteText(assets / "scenes/Bench.json", SCENE_FILE);
    std::filesystem::create_directory_symlink(shipped / "templates", assets / "templates");
    engine::Assets::SetRoot(assets);
    spdlog::level::level_enum previousLevel = engine::Log().level();
    engine::Log().set_level(spdlog::level::warn);
    {
        engine::World world;
        auto& saves = world.System<engine::SaveGame>();
        world.System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(data / "prefs.sqlite"));
        engine::PreferenceStore& store = world.System<engine::Preferences>().Store();
        saves.SetFolder(data);
        saves.AddSavedScene(SCENE);
        auto& scenes = world.System<engine::SceneManager>();
        if (!scenes.LoadNow(SCENE) || !FillDealership()) {
            state.SkipWithError("the dealership could not be built from the shipped templates");
        }
        const int sceneObjects = CountObjects(world);

        using Clock = std::chrono::steady_clock;
        auto seconds = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double>(b - a).count();
        };
        double saveSeconds = 0.0;
        double loadSeconds = 0.0;
        double plainWriteSeconds = 0.0;
        double plainReadSeconds = 0.0;
        double atomicSeconds = 0.0;
        size_t bytes = 0;
        const auto plainFile = data / "plain.json";
        for (auto _ : state) {
            // What the registry does before every save.
            const auto t0 = Clock::now();
            saves.DropStaleEntries();
            const bool saved = saves.Save();
            store.Flush();
            const auto t1 = Clock::now();
            world.ClearScene();
            const auto t2 = Clock::now();
            scenes.LoadNow(SCENE);
            const auto t3 = Clock::now();
            if (!saved || !CameBackWhole()) {
                state.SkipWithError("the dealership did not come back whole");
                break;
            }

            const std::string text = store.SavedScene(SCENE).value_or("");
            bytes = text.size();
            const auto t4 = Clock::now();
            {
                std::ofstream out(plainFile, std::ios::binary | std::ios::trunc);
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
                out.flush();
            }
            const auto t5 = Clock::now();
            benchmark::DoNotOptimize(ReadAll(plainFile));
            const auto t6 = Clock::now();
            std::string error;
            engine::WriteFileAtomically(plainFile, text, error);
            const auto t7 = Clock::now();

            saveSeconds += seconds(t0, t1);
            loadSeconds += seconds(t2, t3);
            plainWriteSeconds += seconds(t4, t5);
            plainReadSeconds += seconds(t5, t6);
            atomicSeconds += seconds(t6, t7);
            state.SetIterationTime(seconds(t0, t1) + seconds(t2, t3));
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["objects"] = 2 * STANDS;
        state.counters["scene_objects"] = sceneObjects;
        state.counters["bytes"] = static_cast<double>(bytes);
        state.counters["save_ms"] = 1000.0 * saveSeconds / n;
        state.counters["load_ms"] = 1000.0 * loadSeconds / n;
        state.counters["plain_write_ms"] = 1000.0 * plainWriteSeconds / n;
        state.counters["plain_read_ms"] = 1000.0 * plainReadSeconds / n;
        state.counters["atomic_write_ms"] = 1000.0 * atomicSeconds / n;
        state.counters["ratio"] = (saveSeconds + loadSeconds) / (plainWriteSeconds + plainReadSeconds);
    }
    engine::Log().set_level(previousLevel);
    engine::Assets::SetRoot(shipped);
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_SaveAndLoadDealership)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
