// Save game: a dealership of 200 stands made from a template, each with a bike made from another template
// under it, saved fields with records and references (registry → stands → bikes, pictures, templates). Each
// iteration saves the scene and loads it again into a fresh copy of the scene, then writes and reads the same
// bytes with a plain write and flush in the same run. The "ratio" counter is save plus load over plain write
// plus read; "atomic_write_ms" is the same bytes through the save's atomic write alone (write, fsync,
// rename), so the share of durability in the ratio can be read off.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Picture.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeBuilder.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveGame.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int STANDS = 200;
constexpr int PICTURES = 12;
constexpr const char* SCENE = "Bench";

struct BenchCar {
    std::string carName = "Bike";
    engine::Picture carIcon;
    engine::TemplateRef carPrefab;
    int carPrice = 1000;
    int carRating = 3;
    bool isUsedCar = false;
    bool isMaintained = true;
    int usedDepreciation = 10;
    int tyreNumber = 0;
};

class BenchBike : public engine::Component {
public:
    BenchCar carReference;
    engine::Vec3 carSize{1.0f, 1.2f, 2.0f};
};

class BenchStand : public engine::Component {
public:
    bool isHadCarForSale = false;
    bool isPriceOffered = false;
    int salePrice = 0;
    int offeredPrice = 0;
    engine::Ref<engine::GameObject> placedCar;
    BenchCar carReference;
    std::string label = "stand";
};

class BenchRegistry : public engine::Component {
public:
    std::vector<engine::Ref<BenchStand>> handlers;
    std::vector<BenchCar> purchasedCars;
};

void Register() {
    using engine::FIELD_SAVED;
    auto& r = engine::Reflection::Instance();
    r.Record<BenchCar>("BenchCar")
        .Field("carName", &BenchCar::carName)
        .Field("carIcon", &BenchCar::carIcon)
        .Field("carPrefab", &BenchCar::carPrefab)
        .Field("carPrice", &BenchCar::carPrice)
        .Field("carRating", &BenchCar::carRating)
        .Field("isUsedCar", &BenchCar::isUsedCar)
        .Field("isMaintained", &BenchCar::isMaintained)
        .Field("usedDepreciation", &BenchCar::usedDepreciation)
        .Field("tyreNumber", &BenchCar::tyreNumber);
    r.Register<BenchBike>("BenchBike")
        .Field("carReference", &BenchBike::carReference, FIELD_SAVED)
        .Field("carSize", &BenchBike::carSize, FIELD_SAVED);
    r.Register<BenchStand>("BenchStand")
        .Field("isHadCarForSale", &BenchStand::isHadCarForSale, FIELD_SAVED)
        .Field("isPriceOffered", &BenchStand::isPriceOffered, FIELD_SAVED)
        .Field("salePrice", &BenchStand::salePrice, FIELD_SAVED)
        .Field("offeredPrice", &BenchStand::offeredPrice, FIELD_SAVED)
        .Field("placedCar", &BenchStand::placedCar, FIELD_SAVED)
        .Field("carReference", &BenchStand::carReference, FIELD_SAVED)
        .Field("label", &BenchStand::label);
    r.Register<BenchRegistry>("BenchRegistry")
        .Field("handlers", &BenchRegistry::handlers, FIELD_SAVED)
        .Field("purchasedCars", &BenchRegistry::purchasedCars, FIELD_SAVED);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

BenchCar MakeCar(int i) {
    BenchCar car;
    car.carName = "Bike " + std::to_string(i);
    car.carIcon = engine::Picture{"bike_icon_" + std::to_string(i % PICTURES)};
    car.carPrefab = engine::TemplateRef{"BenchBike"};
    car.carPrice = 1000 + 37 * i;
    car.carRating = i % 5;
    car.isUsedCar = i % 3 == 0;
    car.usedDepreciation = i % 40;
    car.tyreNumber = i % 4;
    return car;
}

// The dealership as a game would leave it: every stand with a bike on it and a price.
void FillDealership(engine::World& world) {
    auto& templates = world.System<engine::TemplateLibrary>();
    engine::Transform& floor = world.FindByPath("Floor")->GetTransform();
    auto* registry = world.FindByPath("Registry")->GetComponent<BenchRegistry>();
    for (int i = 0; i < STANDS; ++i) {
        const engine::Vec3 at{static_cast<float>(i % 20) * 4.0f, 0.0f, static_cast<float>(i / 20) * 6.0f};
        engine::GameObject* stand = templates.Instantiate(
            "BenchStand", at, engine::FromEuler({0.0f, 15.0f * (i % 24), 0.0f}), &floor);
        engine::GameObject* bike = templates.Instantiate("BenchBike", stand->GetTransform().Find("Platform"));
        const BenchCar car = MakeCar(i);
        bike->GetComponent<BenchBike>()->carReference = car;
        auto* handler = stand->GetComponent<BenchStand>();
        handler->isHadCarForSale = true;
        handler->isPriceOffered = i % 7 == 0;
        handler->salePrice = car.carPrice + 100;
        handler->offeredPrice = handler->isPriceOffered ? car.carPrice - 50 : 0;
        handler->placedCar = bike;
        handler->carReference = car;
        registry->handlers.emplace_back(handler);
        registry->purchasedCars.push_back(car);
    }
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
    const auto root =
        std::filesystem::temp_directory_path() / ("showroom-bench-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto assets = root / "assets";
    const auto data = root / "data";
    WriteText(assets / "scenes/build.json", R"({"scenes": ["Bench"]})");
    WriteText(assets / "scenes/Bench.json", R"({"objects": [
        {"name": "Registry", "components": [{"type": "BenchRegistry"}]}, {"name": "Floor"}]})");
    WriteText(assets / "templates/BenchStand.json", R"({"name": "Stand",
        "components": [{"type": "BenchStand"}], "children": [{"name": "Platform"}, {"name": "PriceLabel"}]})");
    WriteText(assets / "templates/BenchBike.json", R"({"name": "Bike", "components": [{"type": "BenchBike"}],
        "children": [{"name": "Body"}, {"name": "Wheels"}]})");
    const auto previousAssets = engine::Assets::Root();
    engine::Assets::SetRoot(assets);
    spdlog::level::level_enum previousLevel = engine::Log().level();
    engine::Log().set_level(spdlog::level::warn);
    {
        engine::World world;
        auto& saves = world.System<engine::SaveGame>();
        saves.SetFolder(data);
        saves.AddSavedScene(SCENE);
        auto& scenes = world.System<engine::SceneManager>();
        scenes.LoadNow(SCENE);
        FillDealership(world);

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
            const auto t0 = Clock::now();
            const bool saved = saves.Save();
            const auto t1 = Clock::now();
            world.ClearScene();
            const auto t2 = Clock::now();
            scenes.LoadNow(SCENE);
            const auto t3 = Clock::now();
            const auto* registry = world.FindByPath("Registry")->GetComponent<BenchRegistry>();
            if (!saved || registry->handlers.size() != static_cast<size_t>(STANDS) ||
                !registry->handlers.back() || !registry->handlers.back()->placedCar) {
                state.SkipWithError("the dealership did not come back whole");
                break;
            }

            const std::string text = ReadAll(saves.File());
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
        state.counters["bytes"] = static_cast<double>(bytes);
        state.counters["save_ms"] = 1000.0 * saveSeconds / n;
        state.counters["load_ms"] = 1000.0 * loadSeconds / n;
        state.counters["plain_write_ms"] = 1000.0 * plainWriteSeconds / n;
        state.counters["plain_read_ms"] = 1000.0 * plainReadSeconds / n;
        state.counters["atomic_write_ms"] = 1000.0 * atomicSeconds / n;
        state.counters["ratio"] = (saveSeconds + loadSeconds) / (plainWriteSeconds + plainReadSeconds);
    }
    engine::Log().set_level(previousLevel);
    engine::Assets::SetRoot(previousAssets);
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_SaveAndLoadDealership)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
