#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "game/core/Car.h"
#include "game/core/GameSettingsData.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <string>
#include <vector>

class AIController;
class BaseHandler;
class GUIManage;
class GameManager;

// A small dealership scene "Gameplay" loaded from a data file, saved to and restored from a private data
// folder as the game does it: the registry with its pool, spots and one guard; one stand authored in the
// scene; both rigs with their placement tools; a computer entry that sells the catalogue's one bike; and the
// interface with its used-bike list and notices. Stands, ghosts, bike models and used-bike entries are
// templates made at run time. The settings asset carries a one-bike, one-stand-type catalogue for the
// test's duration; cash starts at START_CASH.
class DealershipSaveWorld : public engine::TestWorld {
protected:
    static constexpr const char* SCENE = "Gameplay";
    static constexpr int32_t BIKE_PRICE = 10000;
    static constexpr int32_t BIKE_MAINTENANCE = 400;
    static constexpr int32_t STAND_TYPE_PRICE = 5000;
    static constexpr int64_t START_CASH = 100000;

    DealershipSaveWorld();
    void SetUp() override { Start(); }
    void TearDown() override;

    // Loads the scene (with the save, if any) and runs its first frame.
    void Start();
    // As the next run of the game: the showroom's open flag starts false and the scene loads again.
    void Restart();
    // The application loses focus (a save moment) and gets it back.
    void LeaveTheGame();

    GameManager& Registry();
    GUIManage& Ui();
    // The stand authored in the scene.
    BaseHandler& AuthoredStand();
    engine::GameObject& Find(const std::string& path);
    int CountNamed(const std::string& name);
    std::string Cash() const;

    // The trades, as the player makes them through the interface.
    void BuyRide();
    // Bought from the computer for the stand, then priced.
    void BuyBikeFor(BaseHandler& stand);
    void PutRideUpForSale();
    // The used bike of that list entry, onto the stand.
    void MoveUsedBikeOnto(BaseHandler& stand, int entry);
    // A stand of the catalogue's type straight ahead of the first-person rig; the new stand.
    BaseHandler& PlaceStand();
    // A visitor that stands still and only answers calls.
    AIController& Visitor(const std::string& name);

    // The catalogue's bike as bought.
    static Car Bike();

    engine::SaveGame& Saves() { return GetWorld().System<engine::SaveGame>(); }
    engine::SceneManager& Scenes() { return GetWorld().System<engine::SceneManager>(); }
    engine::TemplateLibrary& Templates() { return GetWorld().System<engine::TemplateLibrary>(); }
    // The store of the data folder, which holds the save.
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    std::filesystem::path StoreFile() const { return dataFolder_ / "prefs.sqlite"; }
    bool HasSave() { return Store().SavedScene(SCENE).has_value(); }
    std::string ReadSaveText() { return Store().SavedScene(SCENE).value_or(""); }
    engine::Json ReadSave() { return engine::Json::parse(ReadSaveText()); }
    void WriteSaveText(const std::string& text) { storefiles::PutSave(Store(), SCENE, text); }
    // Copies of the store kept aside in the data folder.
    std::vector<std::filesystem::path> AsideFiles() const { return storefiles::AsideCopies(dataFolder_); }

    // Loaded before the temporary assets take over, so it is the shipped settings asset.
    GameSettingsData& settings = GameSettingsData::Instance();

private:
    struct Catalogues {
        std::vector<CarBase> carBases;
        std::vector<Car> sedanCars;
    };

    Catalogues shipped_;
    engine::TempAssets assets_;
    std::filesystem::path dataFolder_;
};
