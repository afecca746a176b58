#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Picture.h"
#include "game/core/Car.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class World;
class Image;
class RichText;
} // namespace engine

class BaseHandler;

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
    // The word on the entry's badge that says what a press does ("Buy", "Hire"); the hired guard's says so.
    engine::Ref<engine::RichText> actionText;
    engine::Ref<engine::Image> actionBadge;
    // A guard's line under its name: what it does for its wage.
    engine::Ref<engine::RichText> detailText;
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
    // Asks first, saying the nightly wage; the guard already hired is not hired again.
    void BuyGuard();
    void GuardHired();
    // A new bike over a tenth of the cash is bought only once the player confirms.
    void BuyCar(const Car& car, bool isFromBase) { BuyCarAsked(car, isFromBase, false); }
    // Puts the bike on the stand, cash already settled: its record in the registry's list of stocked bikes,
    // its model on the stand. False (logged) when the stand has no placement or the pool no model.
    static bool StockStand(BaseHandler& stand, const Car& car);
    // Whether the pool can hand out the bike's model, checked before any cash changes hands.
    static bool CanTakeModel(engine::World& world, const Car& car, bool isBaseCar);
    // Takes the bike's model from the pool and sets it down there, with its record; null (logged) when the
    // pool has none.
    static engine::GameObject* PlaceModel(const Car& car, const engine::Vec3& position,
                                          const engine::Quat& rotation, engine::GameObject* parent,
                                          bool isBaseCar);

protected:
    void OnFirstFrame() override { Show(); }

private:
    // The entry of SedanCars, LuxuarySedanCars or SuperCars its flags name; null for other kinds or a bad Id.
    const Car* NewCarEntry() const;
    void Display(const engine::Picture& icon, const std::string& name, int32_t price);
    // A guard entry's badge: "Hired" on the guard at work, "Hire" on the others.
    void ShowGuardBadge();
    // Every guard entry beside this one shows who is hired now.
    void RefreshGuardEntries();
    void BuyCarAsked(const Car& car, bool isFromBase, bool confirmed);

    // The badge's own colour, kept while it shows the hired guard's.
    std::optional<engine::Color> badgeColor_;
};
