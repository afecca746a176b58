/*
 * Takes the player's ride through the garage and onto the used-vehicle list. GoToGarage swaps the
 * driving controls for the garage ones, the maintenance and tyre operations work on the ride's
 * CarModel, and DoneMaintainace swaps the controls back and saves. AddPlayerCarForSale lists the
 * ride as a used vehicle and gives up its object. The remaining operations keep the entries under
 * usedCarsParent in step with GameManager's PlayerUsedCars, pairing the two by position, and show
 * notAnyCar when no entry is left.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t MAINTAINACE_PRICE_INCREASE = 700;
// Tyre sets are numbered from 0, so ChangeTyre takes 0 to 3.
constexpr int TYRE_SET_COUNT = 4;

// The placed-vehicle component of the player's ride, or null (logged) when there is none to work on.
CarModel* PlayerCarModel(const char* operation) {
    // A missing registry, ride or component falls through as null to the single warning below. A
    // non-null result therefore also proves that GameManager::Instance is set, which GoToGarage
    // and AddPlayerCarForSale rely on when they use it unchecked.
    GameManager* registry = GameManager::Instance;
    engine::GameObject* car = registry ? registry->GetPlayerCar() : nullptr;
    CarModel* model = car ? car->GetComponent<CarModel>() : nullptr;
    if (!model) {
        engine::Log().warn("GUIManage.{}: the player has no vehicle to work on", operation);
    }
    return model;
}

// The index of the first record equal to record i, as every used-vehicle entry is numbered.
int FirstEqualIndex(const std::vector<Car>& records, size_t i) {
    // The search cannot run off the end, because record i matches itself at the latest; i must be
    // a valid index. With records A, B, A, index 2 gives 0.
    return static_cast<int>(std::find(records.begin(), records.end(), records[i]) - records.begin());
}

} // namespace

// The strings are separate from the C++ names: renaming a method here leaves the operation name as
// it was.
void GUIManage::ReflectWorkshop(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("GoToGarage", &GUIManage::GoToGarage)
        .Operation("AddMaintainaceCost", &GUIManage::AddMaintainaceCost)
        .Operation("PlayerCarMaintained", &GUIManage::PlayerCarMaintained)
        .Operation("IncreaseUsedPriceByMaintainace", &GUIManage::IncreaseUsedPriceByMaintainace)
        .Operation("ChangeTyre", &GUIManage::ChangeTyre)
        .Operation("DoneMaintainace", &GUIManage::DoneMaintainace)
        .Operation("AddPlayerCarForSale", &GUIManage::AddPlayerCarForSale)
        .Operation("AddUsedCarInScreen", &GUIManage::AddUsedCarInScreen)
        .Operation("RemoveUsedCarFromScreen", &GUIManage::RemoveUsedCarFromScreen)
        .Operation("ResetUsedCarInScreen", &GUIManage::ResetUsedCarInScreen)
        .Operation("CheckUsedCarScreenEmpty", &GUIManage::CheckUsedCarScreenEmpty);
}

// Without a ride nothing changes, so the player keeps the driving controls instead of facing
// garage controls with no vehicle.
void GUIManage::GoToGarage() {
    CarModel* model = PlayerCarModel("GoToGarage");
    if (!model) {
        return;
    }
    SetLabel(maintainaceCost, std::to_string(model->carReference.carMaintainaceCost));
    GameManager::Instance->SetCarInWorkshop();
    SetShown(playerControls, false);
    SetShown(garageControls, true);
}

void GUIManage::AddMaintainaceCost(int32_t cost) {
    if (CarModel* model = PlayerCarModel("AddMaintainaceCost")) {
        model->AddMaintainaceCost(cost);
        // Read back from the record after the addition, so the label shows the running total and
        // not the cost just added.
        SetLabel(maintainaceCost, std::to_string(model->carReference.carMaintainaceCost));
    }
}

void GUIManage::PlayerCarMaintained() {
    if (CarModel* model = PlayerCarModel("PlayerCarMaintained")) {
        model->SetMaintained();
    }
}

// The priceIncreased notice comes up on every call, before the ride is even looked up; only the
// price change depends on the record.
void GUIManage::IncreaseUsedPriceByMaintainace() {
    SetShown(priceIncreased, true);
    CarModel* model = PlayerCarModel("IncreaseUsedPriceByMaintainace");
    // Once per vehicle, however often the service is bought.
    if (model && model->carReference.increasedWithMaintainace <= 0) {
        model->IncreasedUsedPrice(MAINTAINACE_PRICE_INCREASE);
    }
}

void GUIManage::ChangeTyre(int index) {
    // Checked before the ride is looked up, so -1 or 4 changes neither the record nor the model.
    if (index < 0 || index >= TYRE_SET_COUNT) {
        engine::Log().error("GUIManage.ChangeTyre: tyre set {} does not exist (0 to {}); nothing fitted",
                            index, TYRE_SET_COUNT - 1);
        return;
    }
    if (CarModel* model = PlayerCarModel("ChangeTyre")) {
        // The number goes into the record as well as to the model, so the record names the set
        // that was fitted.
        model->carReference.tyreNumber = index;
        model->SetTyres(index);
    }
}

// Needs only the registry, not a ride: the controls come back even if the vehicle is gone, so the
// player cannot be stuck in the garage screen.
void GUIManage::DoneMaintainace() {
    GameManager* registry = GameManager::Instance;
    if (!registry) {
        engine::Log().warn("GUIManage.DoneMaintainace: no registry in the scene");
        return;
    }
    registry->SetCarInParking();
    SetShown(garageControls, false);
    SetShown(playerControls, true);
    engine::GameObject* player = registry->GetPlayer();
    engine::GameObject* exit = registry->GetCarExitPosition();
    // With either object missing the player stays where they are; the controls are already back
    // and the save below still happens.
    if (player && exit) {
        const engine::Transform& spot = exit->GetTransform();
        player->GetTransform().SetPositionAndRotation(spot.Position(), spot.Rotation());
    }
    GameManager::SaveDealership("leaving the workshop");
}

void GUIManage::AddPlayerCarForSale() {
    CarModel* model = PlayerCarModel("AddPlayerCarForSale");
    if (!model) {
        return;
    }
    // The record changes lists while the model is still the player's ride; only then is the ride
    // cleared and its object handed back. The object is taken from the model, so clearing the ride
    // does not lose it.
    model->RemoveFromPlayerCarsNAddInPlayerUsedCars();
    GameManager& registry = *GameManager::Instance;
    engine::GameObject& car = model->GetGameObject();
    // The ride is gone: a second press must not list the same vehicle again.
    registry.SetPlayerCar(nullptr);
    if (ObjectPool* pool = GameManager::objectPool.Get()) {
        pool->ReturnObject(&car);
    } else {
        engine::Log().warn("GUIManage.AddPlayerCarForSale: no object pool; the vehicle is only hidden");
        car.SetActive(false);
    }
    SetShown(carEnterBtn, false);
    SetShown(addedforSale, true);
    GameManager::SaveDealership("the ride put up for sale");
}

// The id given here is provisional: ResetUsedCarInScreen numbers the entries anew after a removal.
void GUIManage::AddUsedCarInScreen(int id) {
    engine::GameObject* parent = usedCarsParent.Get();
    if (!parent) {
        engine::Log().error("GUIManage.AddUsedCarInScreen: usedCarsParent is not set; entry {} not shown",
                            id);
        return;
    }
    engine::GameObject* entry = GetWorld().System<engine::TemplateLibrary>().Instantiate(
        usedCarUIPrefab.name, &parent->GetTransform());
    if (!entry) {
        engine::Log().error(
            "GUIManage.AddUsedCarInScreen: template '{}' could not be made; entry {} not shown",
            usedCarUIPrefab.name, id);
        return;
    }
    // An entry without ShowInUI is logged but stays under the parent, so it still counts as an
    // entry in the empty check.
    if (ShowInUI* item = entry->GetComponentInChildren<ShowInUI>(true)) {
        item->SetID(id);
    } else {
        engine::Log().error("GUIManage.AddUsedCarInScreen: template '{}' carries no ShowInUI",
                            usedCarUIPrefab.name);
    }
    CheckUsedCarScreenEmpty();
}

// index is the entry's position under usedCarsParent, not the id it carries; the two differ when
// equal records share an id. The record should have left PlayerUsedCars before this call: with
// three records still listed and entry 0 removed, the other two would be numbered from records 0
// and 1 instead of 1 and 2.
void GUIManage::RemoveUsedCarFromScreen(int index) {
    engine::GameObject* parent = usedCarsParent.Get();
    engine::Transform* child = parent ? parent->GetTransform().GetChild(index) : nullptr;
    if (!child) {
        engine::Log().error("GUIManage.RemoveUsedCarFromScreen: there is no used-vehicle entry {}", index);
        return;
    }
    // Detached now, so the re-numbering sees only the remaining entries though destruction waits for the
    // end of the frame.
    engine::GameObject& entry = child->GetGameObject();
    child->SetParent(nullptr, false);
    GetWorld().Destroy(entry);
    ResetUsedCarInScreen();
    CheckUsedCarScreenEmpty();
}

// Entry i stands for record i, but equal records share the first one's index: A, B, A gives the
// ids 0, 1, 0.
void GUIManage::ResetUsedCarInScreen() {
    engine::GameObject* parent = usedCarsParent.Get();
    GameManager* registry = GameManager::Instance;
    if (!parent || !registry) {
        return;
    }
    const std::vector<Car>& records = registry->PlayerUsedCars();
    const std::vector<engine::Transform*>& children = parent->GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        // Entries beyond the records have nothing to stand for. Those before this one are already
        // renumbered; this one and the rest keep their old ids.
        if (i >= records.size()) {
            engine::Log().error("GUIManage.ResetUsedCarInScreen: {} entries for {} used vehicles",
                                children.size(), records.size());
            return;
        }
        if (ShowInUI* item = children[i]->GetGameObject().GetComponentInChildren<ShowInUI>(true)) {
            item->SetID(FirstEqualIndex(records, i));
        }
    }
}

void GUIManage::CheckUsedCarScreenEmpty() {
    const engine::GameObject* parent = usedCarsParent.Get();
    // A missing parent counts as an empty list, so the notice shows then too.
    SetShown(notAnyCar, !parent || parent->GetTransform().ChildCount() == 0);
}
