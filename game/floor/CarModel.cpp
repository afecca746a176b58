/*
 * Keeps a vehicle model in line with the record it carries, in size and visible tyres, and moves
 * that record between the registry's lists. SetCarReference and SetTyreNumber both end in
 * SetTyres, so the tyres on show follow the record. Workshop changes are made on the model's own
 * copy, which can therefore differ from the registry's record; FindRideRecord bridges that gap.
 * Putting a ride up for sale removes the bought record first, then marks the copy as used and adds
 * it to the used list.
 */
#include "game/floor/CarModel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "game/floor/GameManager.h"

#include <algorithm>

namespace {
// A uniform draw above this gives the higher depreciation: 35 % of rides.
constexpr float HIGH_DEPRECIATION_DRAW = 0.65f;
constexpr int32_t HIGH_DEPRECIATION = 15;
constexpr int32_t LOW_DEPRECIATION = 10;

// Same vehicle as bought: every field but those the workshop changes on the ride's copy.
bool SameVehicle(const Car& a, const Car& b) {
    // Tyre number, upkeep, maintained state and the added used price are left out, since this
    // class changes them on its copy. isUsedCar and usedDepreciation do count, so a copy already
    // marked used no longer matches the record it was bought with.
    return a.carName == b.carName && a.carIcon == b.carIcon && a.carPrefab == b.carPrefab &&
           a.playerCarPrefab == b.playerCarPrefab && a.carPrice == b.carPrice && a.carRating == b.carRating &&
           a.isUsedCar == b.isUsedCar && a.usedDepreciation == b.usedDepreciation;
}
} // namespace

void CarModel::Reflect() {
    engine::Reflection::Instance()
        .Register<CarModel>("CarModel")
        .Field("carReference", &CarModel::carReference, engine::FIELD_RUNTIME | engine::FIELD_SAVED)
        .Field("positionOffset", &CarModel::positionOffset)
        .Field("carSize", &CarModel::carSize, engine::FIELD_DESIGNER | engine::FIELD_SAVED)
        .Field("tyres1", &CarModel::tyres1)
        .Field("tyres2", &CarModel::tyres2)
        .Operation("SetCarReference", &CarModel::SetCarReference)
        .Operation("SetTyres", &CarModel::SetTyres)
        .Operation("SetTyreNumber", &CarModel::SetTyreNumber)
        .Operation("RemoveFromPlayerCarsNAddInPlayerUsedCars",
                   &CarModel::RemoveFromPlayerCarsNAddInPlayerUsedCars)
        .Operation("SetCarAsUsedCar", &CarModel::SetCarAsUsedCar)
        .Operation("RemoveFromPurchasedCars", &CarModel::RemoveFromPurchasedCars)
        .Operation("SetMaintained", &CarModel::SetMaintained)
        .Operation("AddMaintainaceCost", &CarModel::AddMaintainaceCost)
        .Operation("IncreasedUsedPrice", &CarModel::IncreasedUsedPrice);
}

void CarModel::OnCreate() {
    ApplyCarSize();
}

void CarModel::OnFirstFrame() {
    ApplyCarSize();
    // OnCreate applies only the size, so this is where the tyres of a restored record first
    // appear.
    SetTyres(carReference.tyreNumber);
}

void CarModel::ApplyCarSize() {
    // Writes only on a difference, so the second call at the first frame changes nothing unless
    // carSize has changed since creation.
    if (engine::Transform* model = GetTransform().GetChild(0); model && model->LocalScale() != carSize) {
        model->SetLocalScale(carSize);
    }
}

void CarModel::SetCarReference(const Car& car) {
    carReference = car;
    SetTyres(carReference.tyreNumber);
}

void CarModel::SetTyres(int index) {
    switch (index) {
    case 1:
        TyresActive(tyres2, true);
        TyresActive(tyres1, false);
        break;
    case 2:
        TyresActive(tyres2, false);
        TyresActive(tyres1, false);
        break;
    case 3:
        TyresActive(tyres1, false);
        TyresActive(tyres2, false);
        break;
    default:
        TyresActive(tyres1, true);
        TyresActive(tyres2, false);
        break;
    }
}

// Stores the choice in the record as well; SetTyres alone changes only what is visible.
void CarModel::SetTyreNumber(int index) {
    carReference.tyreNumber = index;
    SetTyres(index);
}

void CarModel::TyresActive(const std::vector<engine::Ref<engine::GameObject>>& tyres, bool active) {
    for (const auto& tyre : tyres) {
        if (engine::GameObject* object = tyre.Get(); object && object->ActiveSelf() != active) {
            object->SetActive(active);
        }
    }
}

std::vector<Car>::iterator CarModel::FindRideRecord(std::vector<Car>& records) const {
    // Equality is tried first because the player may own two of the same vehicle, and the looser
    // test would take whichever comes first in the list. The result is end() when neither matches,
    // and it must be used before the list changes.
    auto found = std::find(records.begin(), records.end(), carReference);
    if (found == records.end()) {
        found = std::find_if(records.begin(), records.end(),
                             [&](const Car& car) { return SameVehicle(car, carReference); });
    }
    return found;
}

void CarModel::RemoveFromPlayerCarsNAddInPlayerUsedCars() {
    GameManager* registry = GameManager::Instance;
    if (!registry) {
        engine::Log().error("CarModel on '{}': no registry to put the ride up for sale with; nothing changed",
                            GetGameObject().Path());
        return;
    }
    std::vector<Car>& owned = registry->playerCars;
    if (auto bought = FindRideRecord(owned); bought != owned.end()) {
        // Copied because the registry is about to remove this very element, and a reference into
        // the list would not stay valid.
        const Car record = *bought;
        registry->RemovePlayerCarToList(record);
    } else {
        engine::Log().warn(
            "CarModel on '{}': '{}' is not among the player's rides; put up for sale all the same",
            GetGameObject().Path(), carReference.carName);
    }
    // Must follow the lookup, which would miss the bought record once the copy is marked used, and
    // precede the add, so the used list receives the marked record.
    SetCarAsUsedCar();
    registry->AddPlayerUsedCarToList(carReference);
}

void CarModel::SetCarAsUsedCar() {
    carReference.isUsedCar = true;
    // A draw of 0.8 gives 15, while 0.65 or less gives 10. Each call draws anew, so a second call
    // can change the depreciation.
    carReference.usedDepreciation =
        GetWorld().GetRandom().Value() > HIGH_DEPRECIATION_DRAW ? HIGH_DEPRECIATION : LOW_DEPRECIATION;
}

void CarModel::RemoveFromPurchasedCars() {
    if (GameManager* registry = GameManager::Instance) {
        registry->RemovePurchasedCarToList(carReference);
    } else {
        engine::Log().error("CarModel on '{}': no registry to remove '{}' from", GetGameObject().Path(),
                            carReference.carName);
    }
}
