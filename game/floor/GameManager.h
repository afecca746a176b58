#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MulticastEvent.h"
#include "engine/core/Ref.h"
#include "game/core/Car.h"

#include <vector>

namespace engine {
class AudioSource;
class Component;
} // namespace engine

class AIController;
class BaseHandler;
class BikeController;
class ObjectPlacer;
class ObjectPool;

// The dealership scene's registry: its stands, the vehicle lists by ownership, the thieves on the floor, the
// fixed spots and the player's two rigs. It answers visitors' questions about stands, hires the guard,
// switches the view and asks for a save when the application is about to be left. It holds no trading
// logic: stands, the interface and visitors call it.
class GameManager : public engine::Component {
public:
    static void Reflect();

    // The registry of the loaded dealership scene; set at creation, kept until the next one replaces it.
    static inline GameManager* Instance = nullptr;
    // The placement tool of the active rig; replaced on every view switch.
    static inline engine::Ref<ObjectPlacer> objectPlacer;
    // The pool on the registry's own object, found at creation.
    static inline engine::Ref<ObjectPool> objectPool;
    // Written by the showroom-open listener of the event hub; cleared when a dealership scene starts.
    static inline bool IsShowroomOpen = false;
    static inline int ComputerNumber = 0;

    // Scene references, set in the editor.
    engine::Ref<engine::AudioSource> clickSource;
    engine::Ref<engine::GameObject> basesParant;
    engine::Ref<engine::GameObject> baseCarsParent;
    engine::Ref<engine::GameObject> workshopCarsParent;
    engine::Ref<engine::GameObject> guardsParent;
    engine::Ref<engine::GameObject> parkingPosition;
    engine::Ref<engine::GameObject> workshopPosition;
    engine::Ref<engine::GameObject> thiefPosition;
    engine::Ref<engine::GameObject> FPS_Player;
    engine::Ref<engine::GameObject> TPS_Player;
    engine::Ref<engine::GameObject> TPS_Camera;
    engine::Ref<engine::GameObject> ParkingCutscene;
    engine::Ref<engine::GameObject> currentGuard;
    engine::Ref<engine::GameObject> currentPlayer;
    engine::Ref<engine::GameObject> currentPlayerCar;
    std::vector<engine::Ref<AIController>> thiefs;
    std::vector<engine::Ref<BaseHandler>> handlers;
    std::vector<Car> playerCars;
    std::vector<Car> playerUsedCars;
    std::vector<Car> purchasedCars;
    // One per entry of the settings asset's securityGuards, same order.
    std::vector<engine::Ref<engine::GameObject>> guards;
    bool isTPS = false;
    engine::Vec3 tempPos{0.0f};
    engine::Ref<BikeController> Bike_Controller;
    engine::Ref<engine::GameObject> carExitPosition;
    // The input component of the active rig: its third-person user control or first-person controller.
    engine::Ref<engine::Component> PlayerInputs;

    std::vector<engine::Ref<BaseHandler>>& Handlers() { return handlers; }
    std::vector<Car>& PlayerCars() { return playerCars; }
    std::vector<Car>& PlayerUsedCars() { return playerUsedCars; }
    std::vector<Car>& PurchasedCars() { return purchasedCars; }

    // List upkeep. Records are found by field-by-field equality; a removal that finds none changes nothing.
    void AddBaseToList(BaseHandler* stand);
    void AddThiefsToList(AIController* visitor);
    void RemoveThiefsFromList(AIController* visitor);
    int ThiefCount() const;
    void AddPlayerCarToList(const Car& car);
    void RemovePlayerCarToList(const Car& car);
    // Also adds the used-vehicle entry for the record's index in the interface.
    void AddPlayerUsedCarToList(const Car& car);
    void RemovePlayerUsedCarToList(const Car& car);
    void AddPurchasedCarToList(const Car& car);
    void RemovePurchasedCarToList(const Car& car);

    // Visitors' queries: the first match in registration order.
    bool CheckForCarAvailableForSale() const;
    bool CheckForCarAvailableForTheft() const;
    // The stopping point of the first stand free for a customer; zero when there is none.
    engine::Vec3 GetCarBuyingPosition() const;
    BaseHandler* GetCarBase() const;
    BaseHandler* GetCarBaseTheft() const;
    engine::GameObject* CarTheftPosition() const;
    // The only query that reserves: the first free stand is assigned to the visitor.
    engine::GameObject* CarBuyingPosition(AIController* visitor);

    void HireGuard(int index);
    void FireGuard();

    void SwitchPlayer(bool isTPS);
    // Each view has a placement tool of its own; a ghost left on the hidden one would hang in the air.
    void StopPlacingOnEveryRig();
    void SetPlayerInputs(bool active);
    void SetPlayerPosition();
    void SetCarInWorkshop();
    void SetCarInParking();
    engine::GameObject* GetPlayer() const { return currentPlayer.Get(); }
    void SetPlayerCar(engine::GameObject* obj) { currentPlayerCar = obj; }
    engine::GameObject* GetPlayerCar() const { return currentPlayerCar.Get(); }
    void SetRCC_Controller(BikeController* controller);
    BikeController* GetCarController() const;
    void SetCarExitPosition(engine::GameObject* exit) { carExitPosition = exit; }
    engine::GameObject* GetCarExitPosition() const { return carExitPosition.Get(); }
    void SetComputerNumber(int number) { ComputerNumber = number; }

    // Plays the interface click of the registry.
    static void Click();
    // Drops stale entries and saves the dealership, also right after every trade, so a crash cannot part the
    // cash paid from the bikes bought with it. Without a registry or a saved scene it only logs.
    static void SaveDealership(const char* moment);

protected:
    // Registers the registry: Instance, the pool, the showroom-open flag's writer.
    void OnCreate() override;
    // After the save is restored: its stands and lists put in agreement, the stored view, the stored guard,
    // the ride parked without input.
    void OnFirstFrame() override;
    // Saves when a phone's Home or Menu key goes down.
    void OnFrame() override;
    void OnFocusChanged(bool focused) override;
    void OnQuit() override;
    // A registry that is gone must not be reached through Instance or the open-flag writer.
    void OnDestroyed() override;

private:
    // The first live stand in registration order that matches.
    BaseHandler* FirstStand(bool (*matches)(const BaseHandler&)) const;
    void ParkRestoredRide();
    // Drops stale entries from the serializer's table, then saves; `moment` names the trigger in the log.
    void SaveScene(const char* moment);

    engine::ListenerId openFlagListener_ = engine::NO_LISTENER;
};
