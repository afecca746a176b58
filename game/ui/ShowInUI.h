#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Picture.h"
#include "game/core/Car.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class RichText;
} // namespace engine

// One entry of an interface list: a catalogue item (a bike, a stand type, a guard) or one of the player's
// used bikes, with its icon, name, price and buy buttons. It keeps no copy of the item: it looks it up by Id
// every time.
class ShowInUI : public engine::Component {
public:
    static void Reflect();

    // Index in the entry's catalogue, or in the registry's playerUsedCars for a used-bike entry.
    int32_t Id = 0;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::RichText> nameText;
    engine::Ref<engine::RichText> priceText;
    bool isCarBase = false;
    bool isSedanCar = false;
    bool isLuxuarySedanCar = false;
    bool isSuperCar = false;
    bool isUsedCar = false;
    bool isPlayerUsedCar = false;
    bool isSecurityGuard = false;

    int32_t ID() const { return Id; }
    void SetID(int32_t value) { Id = value; }

    void Show();
    void SetIsUsedCar(bool isUsed) { isUsedCar = isUsed; }
    void BuyFromComputer();
    void BuyFromBase();
    void BuyGuard();
    void GuardHired();
    // A new bike over a tenth of the cash is bought only once the player confirms.
    void BuyCar(const Car& car, bool isFromBase) { BuyCarAsked(car, isFromBase, false); }

protected:
    void OnFirstFrame() override { Show(); }

private:
    // The entry of SedanCars, LuxuarySedanCars or SuperCars its flags name; null for other kinds or a bad Id.
    const Car* NewCarEntry() const;
    void Display(const engine::Picture& icon, const std::string& name, int32_t price);
    // Whether the pool can hand out the bike's model, checked before any cash changes hands.
    bool CanTakeModel(const Car& car, bool isBaseCar) const;
    void BuyCarAsked(const Car& car, bool isFromBase, bool confirmed);
    void InstantiateCar(const Car& car, const engine::Vec3& position, const engine::Quat& rotation,
                        engine::GameObject* parent, bool isBaseCar);
};
