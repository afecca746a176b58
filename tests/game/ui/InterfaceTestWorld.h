#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/Car.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

class BaseHandler;
class GameManager;
class GUIManage;
class ObjectPlacer;
class ObjectPool;

// A dealership as the interface sees it, built from scene data: the registry with its pool and spots, one
// stand, a rig's placement tool and the interface with every label, control and notice (all notices start
// hidden). The settings asset carries small test catalogues for the test's duration; ad requests and the
// cash-zero event are counted.
//
// SetUp builds the scene (creation) and runs its first frame; a test of start-up overrides SetUp to prepare
// the store and lists in between.
class InterfaceTestWorld : public engine::TestWorld {
protected:
    // Bikes of the test catalogues.
    static constexpr int32_t SEDAN_PRICE = 10000;
    static constexpr int32_t STAND_TYPE_PRICE = 5000;

    InterfaceTestWorld();
    void SetUp() override {
        BuildScene();
        Start();
    }
    void TearDown() override;
    void BuildScene();
    // The first frame; afterwards the player stands at the scene's stand.
    void Start();

    engine::PreferenceStore& Store();
    engine::TemplateLibrary& Templates() { return GetWorld().System<engine::TemplateLibrary>(); }
    engine::GameObject& Find(const std::string& path);
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
    std::string Label(const std::string& path);
    void SetCash(int64_t amount) { settings.SetCash(Decimal(amount)); }
    std::string Cash() { return settings.Cash().ToString(); }

    static Car Bike(const std::string& name, int32_t price);

    GameSettingsData& settings = GameSettingsData::Instance();
    GameManager* registry = nullptr;
    ObjectPool* pool = nullptr;
    GUIManage* ui = nullptr;
    BaseHandler* stand = nullptr;
    ObjectPlacer* placer = nullptr;

    int interstitials = 0;
    std::vector<std::string> rewarded;
    int cashZero = 0;

private:
    struct Catalogues {
        std::vector<::Shop> shop;
        std::vector<CarBase> carBases;
        std::vector<Car> sedanCars;
        std::vector<Car> luxuarySedanCars;
        std::vector<Car> superCars;
        std::vector<Car> usedCars;
        std::vector<SecurityGuard> securityGuards;
    };
    static Catalogues Take(GameSettingsData& settings);
    static void Put(GameSettingsData& settings, Catalogues catalogues);

    Catalogues shipped_;
    MulticastEvent<void()>::ListenerId cashZeroListener_ = 0;
};
