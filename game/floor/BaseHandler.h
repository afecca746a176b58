#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/Car.h"

#include <cstdint>

namespace engine {
class Collider;
class SphereCollider;
class WorldLabel;
} // namespace engine

class AIController;

// One display stand: the vehicle on show (its record and model), the asking price and at most one pending
// offer. The player, a customer the registry reserved it for, and thieves meet here; it settles sales and
// thefts and turns the vehicle in 45-degree steps.
class BaseHandler : public engine::Component {
public:
    static void Reflect();

    bool isHadCarForSale = false;
    bool canAutoSale = false;
    bool isPriceOffered = false;
    // Reserved: a customer is on the way, or the showroom is closed.
    bool isAssigned = false;
    int32_t salePrice = 0;
    int32_t offeredPrice = 0;
    engine::Ref<engine::GameObject> carPlacement;
    engine::Ref<engine::GameObject> stoppingPosition;
    engine::Ref<engine::GameObject> placedCar;
    // Signs and labels are shown and hidden by activating their objects.
    engine::Ref<engine::GameObject> offeredSign;
    // Shown from a theft until the stand holds a bike again.
    engine::Ref<engine::GameObject> robbedSign;
    engine::Ref<engine::GameObject> money;
    engine::Ref<engine::WorldLabel> priceTitle;
    engine::Ref<engine::WorldLabel> sellPrice;
    engine::Ref<engine::WorldLabel> offeredTitle;
    engine::Ref<engine::WorldLabel> offerPrice;
    Car carReference;
    // The new bike last put up for sale here and its asking price, kept after it is gone so the stand can
    // be restocked with the same bike at the same markup; empty before the first one, and for a used bike.
    Car lastCar;
    int32_t lastSalePrice = 0;
    engine::Ref<AIController> customer;
    engine::Ref<AIController> thief;
    engine::Ref<engine::GameObject> customerObj;
    engine::SequenceHandle rotationHandle;
    engine::Vec3 temp{0.0f};
    bool isRotating = false;
    float rotateTime = 0.5f;
    engine::Ref<engine::SphereCollider> sphereCollider;

    // The upper-camel-case properties. OfferedPrice has no setter here: SetOfferedPrice is the customer's
    // offer, and code that must only write the number writes the field.
    bool IsHadCarForSale() const { return isHadCarForSale; }
    void SetIsHadCarForSale(bool value) { isHadCarForSale = value; }
    engine::GameObject* CarPlacement() const { return carPlacement.Get(); }
    void SetCarPlacement(engine::GameObject* value) { carPlacement = value; }
    engine::GameObject* StoppingPosition() const { return stoppingPosition.Get(); }
    void SetStoppingPosition(engine::GameObject* value) { stoppingPosition = value; }
    bool CanAutoSale() const { return canAutoSale; }
    void SetCanAutoSale(bool value) { canAutoSale = value; }
    bool IsPriceOffered() const { return isPriceOffered; }
    void SetIsPriceOffered(bool value) { isPriceOffered = value; }
    int32_t OfferedPrice() const { return offeredPrice; }
    int32_t SalePrice() const { return salePrice; }
    void SetSalePrice(int32_t value) { salePrice = value; }
    engine::GameObject* PlacedCar() const { return placedCar.Get(); }
    void SetPlacedCar(engine::GameObject* value) { placedCar = value; }
    bool IsAssigned() const { return isAssigned; }
    void SetIsAssigned(bool value) { isAssigned = value; }
    const Car& CarReference() const { return carReference; }
    void SetCarReference(const Car& value) { carReference = value; }

    // The vehicle's value, against which an offer is coloured.
    int32_t CarValue() const;

    // Called by the interface.
    void SetCarPlaced(int32_t price);
    // Empty, and it last held a new bike that can be bought again.
    bool CanRestock() const;
    // False, with nothing changed, when no offer waits (the one check of the player's answer, logged) or the
    // sale could not be stored.
    bool AcceptOfferedPrice();
    bool RejectOfferedPrice();
    void RotateCar(bool isRight);

    // Called by the registry and visitors.
    void SetCustomer(AIController* visitor);
    void NotBuying();
    void SetOfferedPrice(int32_t price);
    void CarTheft();

    // The showroom-open listener: closing reserves every stand without an offer, opening frees them.
    void SwitchOpen(bool isOpen);

    // The interface controls this stand switches.
    void ActivateCarButton(bool active);
    void ActivateUpdateButton(bool active);
    void ActivateRotateButton(bool active);
    void ActivateOfferButton(bool active);

    void ResetValues();

protected:
    void OnCreate() override;
    void OnActivate() override;
    // Re-shows the labels of the restored flags.
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void OnDeactivate() override;

private:
    void PlayerEntered();
    void PlayerLeft();
    void VisitorEntered(engine::GameObject& visitor);
    // The asking price in yellow, and the pending offer coloured against the vehicle's value.
    void ShowPrice();
    void ShowOffer();
    // Back to an empty stand after a sale or a theft.
    void Cleared();
    void ReturnPlacedCar();
    // The interface's stand buttons belong to the stand the player is at.
    bool IsPlayersStand() const;
    engine::Sequence Rotate(engine::Ref<engine::GameObject> model, engine::Vec3 from, engine::Vec3 to);

    uint64_t openListener_ = 0;
};
