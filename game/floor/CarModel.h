#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Car.h"

#include <cstdint>
#include <vector>

// On every vehicle model, on a stand or ridden: the model's own copy of its record, its placement offset and
// size, and its two tyre sets. Pooled, so one component serves many vehicles over a run.
class CarModel : public engine::Component {
public:
    static void Reflect();

    Car carReference;
    engine::Vec3 positionOffset{0.0f};
    // Local scale of the model's first child.
    engine::Vec3 carSize{1.0f};
    std::vector<engine::Ref<engine::GameObject>> tyres1;
    std::vector<engine::Ref<engine::GameObject>> tyres2;

    // Also shows the record's tyre set: a pooled model is reused long after its first frame.
    void SetCarReference(const Car& car);
    Car GetCarReference() const { return carReference; }
    // 1 shows the second set, 2 and 3 show none, anything else the first.
    void SetTyres(int index);
    void SetTyreNumber(int index);
    // Touches only the objects whose state differs.
    static void TyresActive(const std::vector<engine::Ref<engine::GameObject>>& tyres, bool active);
    // Of the player's ride records, the one this model carries: the same, or as bought before the workshop
    // changed the model's copy.
    std::vector<Car>::iterator FindRideRecord(std::vector<Car>& records) const;
    // Puts the player's ride up for sale: out of playerCars, marked used, into playerUsedCars.
    void RemoveFromPlayerCarsNAddInPlayerUsedCars();
    // Used, with a depreciation of 15 (35 % of the time) or 10.
    void SetCarAsUsedCar();
    void RemoveFromPurchasedCars();
    void SetMaintained() { carReference.isMaintained = true; }
    void AddMaintainaceCost(int32_t cost) { carReference.carMaintainaceCost += cost; }
    void IncreasedUsedPrice(int32_t increase) { carReference.increasedWithMaintainace += increase; }

protected:
    // There is no editor to apply carSize when it is edited: the template's value is applied at creation,
    // a restored one before the first frame.
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void ApplyCarSize();
};
