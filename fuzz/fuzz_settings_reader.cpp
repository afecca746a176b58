// Any bytes as the settings asset: it loads (entries that do not fit refused and logged) or gives nothing.
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonCodec.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/GameSettingsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World* world = [] {
        SilenceLog();
        RegisterGameCoreTypes();
        return new engine::World();
    }();
    const auto json = engine::Assets::ParseJson(AsText(data, size), "settings/GameSettings.json");
    if (!json) {
        return 0;
    }
    GameSettingsData settings;
    std::string error;
    engine::JsonCodec<GameSettingsData>::Read(settings, *json, engine::ReadContext(*world, "fuzz"), error);
    // What the shop shows: every offered entry's derived prices.
    for (const auto* catalogue :
         {&settings.SedanCars, &settings.LuxuarySedanCars, &settings.SuperCars, &settings.UsedCars}) {
        for (int i = 0; i < static_cast<int>(catalogue->size()); ++i) {
            if (const Car* car = GameSettingsData::CatalogueEntry(*catalogue, i, "fuzz")) {
                if (car->carPrice <= 0 || car->CarSellMinimumPrice() > car->CarSellMaximumPrice()) {
                    __builtin_trap();
                }
                (void)car->UsedCarSellMaximumPrice();
            }
        }
    }
    return 0;
}
