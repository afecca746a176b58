#include "game/floor/DealershipReconciler.h"

#include "engine/core/Log.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"

#include <algorithm>
#include <vector>

namespace {

// The lower of the two a ride put up for sale draws: the player did not choose to sell it.
constexpr int32_t STRAY_RIDE_DEPRECIATION = 10;

struct Band {
    int32_t minimum;
    int32_t maximum;
};

Band BandOf(const Car& car) {
    return car.isUsedCar ? Band{car.UsedCarSellMinimumPrice(), car.UsedCarSellMaximumPrice()}
                         : Band{car.CarSellMinimumPrice(), car.CarSellMaximumPrice()};
}

// Drops an offer the stand could not honestly settle; true when it did.
bool DropBadOffer(BaseHandler& stand, const std::string& where) {
    if (!stand.isPriceOffered) {
        return false;
    }
    if (stand.isHadCarForSale && stand.offeredPrice > 0 && stand.offeredPrice <= stand.salePrice) {
        return false;
    }
    engine::Log().warn("save: {}: the offer of {} (asking {}) is dropped", where, stand.offeredPrice,
                       stand.isHadCarForSale ? stand.salePrice : 0);
    stand.isPriceOffered = false;
    stand.offeredPrice = 0;
    return true;
}

// The ride is the record of playerCars its model carries (as bought, or as the workshop has changed it). A
// record with no model is a bike the player paid for and can no longer reach, and it would block buying
// another ride: it goes to the used bikes, marked used as a ride put up for sale is. A model without a record
// gets one.
int ReconcileRide(GameManager& registry) {
    const engine::GameObject* ride = registry.currentPlayerCar.Get();
    const CarModel* model = ride ? ride->GetComponent<CarModel>() : nullptr;
    std::vector<Car>& records = registry.playerCars;
    int mended = 0;
    std::vector<Car> kept;
    if (model) {
        if (auto own = model->FindRideRecord(records); own != records.end()) {
            kept.push_back(*own);
            records.erase(own);
        } else {
            engine::Log().warn("save: the ride '{}' has no record in playerCars; it is added to the list",
                               model->carReference.carName);
            kept.push_back(model->carReference);
            ++mended;
        }
    }
    for (Car stray : records) {
        engine::Log().warn(
            "save: the ride '{}' in playerCars has no model; it waits among the used bikes for a stand",
            stray.carName);
        if (!stray.isUsedCar) {
            stray.isUsedCar = true;
            stray.usedDepreciation = STRAY_RIDE_DEPRECIATION;
        }
        registry.playerUsedCars.push_back(stray);
        ++mended;
    }
    records = std::move(kept);
    return mended;
}

} // namespace

int DealershipReconciler::Reconcile(GameManager& registry) {
    int mended = ReconcileRide(registry);
    std::vector<Car> unmatched = registry.purchasedCars;
    for (const engine::Ref<BaseHandler>& ref : registry.handlers) {
        BaseHandler* stand = ref.Get();
        if (!stand) {
            continue;
        }
        const std::string where = "stand '" + stand->GetGameObject().Path() + "'";
        if (!stand->placedCar) {
            if (stand->isHadCarForSale || stand->isPriceOffered) {
                engine::Log().warn("save: {} is for sale with no bike on it; it is emptied", where);
                stand->ResetValues();
                ++mended;
            }
            continue;
        }
        const Car& bike = stand->carReference;
        if (auto it = std::find(unmatched.begin(), unmatched.end(), bike); it != unmatched.end()) {
            unmatched.erase(it);
        } else {
            engine::Log().warn("save: {} shows '{}', which purchasedCars lacks; it is added to the list",
                               where, bike.carName);
            registry.purchasedCars.push_back(bike);
            ++mended;
        }
        const Band band = BandOf(bike);
        if (stand->isHadCarForSale && (stand->salePrice < band.minimum || stand->salePrice > band.maximum)) {
            engine::Log().warn(
                "save: {}: the asking price {} of '{}' is outside {} to {}; the bike waits for a "
                "new price",
                where, stand->salePrice, bike.carName, band.minimum, band.maximum);
            stand->isHadCarForSale = false;
            stand->salePrice = 0;
            ++mended;
        }
        mended += DropBadOffer(*stand, where) ? 1 : 0;
    }
    for (const Car& stray : unmatched) {
        engine::Log().warn(
            "save: '{}' is in purchasedCars but on no stand; it waits among the used bikes for a "
            "stand",
            stray.carName);
        if (auto it = std::find(registry.purchasedCars.begin(), registry.purchasedCars.end(), stray);
            it != registry.purchasedCars.end()) {
            registry.purchasedCars.erase(it);
        }
        registry.playerUsedCars.push_back(stray);
        ++mended;
    }
    return mended;
}
