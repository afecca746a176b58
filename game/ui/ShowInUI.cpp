/*
 * Drives one entry of a shop list: a stand, a new or used bike, or a guard, with the flags
 * choosing the kind and Id the position in that kind's list. Show fills the widgets from the
 * matching record. BuyFromComputer and BuyFromBase find the bike and lead to BuyCarAsked, which
 * checks everything, may ask the player, and then trades cash for a placed model. Guards take
 * their own path, from BuyGuard through a question to GuardHired. The current stand and the
 * dialogs are shared through GUIManage, and the owned bikes through GameManager.
 */
#include "game/ui/ShowInUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"
#include "game/core/Wallet.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"

namespace {
constexpr const char* GUARD_HIRED_TEXT = "Guard Hired";
constexpr const char* GUARD_ALREADY_HIRED_TEXT = "Guard Already Hired";
constexpr const char* GUARD_REPLACED_TEXT = "Previous Guard Fired and New Guard Hired";
constexpr const char* HIRE_TEXT = "Hire";
constexpr const char* HIRED_TEXT = "Hired";
// The badge of the hired guard reads as a state, not as a button.
constexpr engine::Color HIRED_BADGE_COLOR{0.2f, 0.22f, 0.25f, 1.0f};
} // namespace

void ShowInUI::Reflect() {
    engine::Reflection::Instance()
        .Register<ShowInUI>("ShowInUI")
        .Field("Id", &ShowInUI::Id)
        .Field("iconImage", &ShowInUI::iconImage)
        .Field("nameText", &ShowInUI::nameText)
        .Field("priceText", &ShowInUI::priceText)
        .Field("actionText", &ShowInUI::actionText)
        .Field("actionBadge", &ShowInUI::actionBadge)
        .Field("detailText", &ShowInUI::detailText)
        .Field("isCarBase", &ShowInUI::isCarBase)
        .Field("isSedanCar", &ShowInUI::isSedanCar)
        .Field("isLuxuarySedanCar", &ShowInUI::isLuxuarySedanCar)
        .Field("isSuperCar", &ShowInUI::isSuperCar)
        .Field("isUsedCar", &ShowInUI::isUsedCar)
        .Field("isPlayerUsedCar", &ShowInUI::isPlayerUsedCar)
        .Field("isSecurityGuard", &ShowInUI::isSecurityGuard)
        .Operation("SetID", &ShowInUI::SetID)
        .Operation("Show", &ShowInUI::Show)
        .Operation("SetIsUsedCar", &ShowInUI::SetIsUsedCar)
        .Operation("BuyFromComputer", &ShowInUI::BuyFromComputer)
        .Operation("BuyFromBase", &ShowInUI::BuyFromBase)
        .Operation("BuyGuard", &ShowInUI::BuyGuard)
        .Operation("GuardHired", &ShowInUI::GuardHired)
        .Operation("BuyCar", &ShowInUI::BuyCar);
}

// Picks the catalogue by the first flag set, in the order sedan, luxury sedan, super car. Returns
// null for other kinds of entry, so callers must test the result.
const Car* ShowInUI::NewCarEntry() const {
    const GameSettingsData& settings = GameSettingsData::Instance();
    if (isSedanCar) {
        return GameSettingsData::CatalogueEntry(settings.SedanCars, Id, "SedanCars");
    }
    if (isLuxuarySedanCar) {
        return GameSettingsData::CatalogueEntry(settings.LuxuarySedanCars, Id, "LuxuarySedanCars");
    }
    if (isSuperCar) {
        return GameSettingsData::CatalogueEntry(settings.SuperCars, Id, "SuperCars");
    }
    return nullptr;
}

void ShowInUI::Display(const engine::Picture& icon, const std::string& name, int32_t price) {
    if (engine::Image* image = iconImage.Get()) {
        image->SetPicture(icon);
    }
    GUIManage::SetLabel(nameText, name);
    GUIManage::SetLabel(priceText, std::to_string(price));
}

// The kinds are tested in order and the first match wins. An entry whose record is not found
// leaves its widgets as they were.
void ShowInUI::Show() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    if (isCarBase) {
        if (const CarBase* type = settings.CarBaseAt(Id)) {
            Display(type->baseIcon, type->baseName, type->basePrice);
        }
    } else if (isSedanCar || isLuxuarySedanCar || isSuperCar) {
        if (const Car* car = NewCarEntry()) {
            Display(car->carIcon, car->carName, car->carPrice);
        }
    } else if (isUsedCar && isPlayerUsedCar) {
        // The list may have shrunk since the entry was made; such an entry shows nothing.
        const GameManager* registry = GameManager::Instance;
        if (registry && Id >= 0 && static_cast<size_t>(Id) < registry->playerUsedCars.size()) {
            const Car& car = registry->playerUsedCars[static_cast<size_t>(Id)];
            Display(car.carIcon, car.carName, car.UsedCarPrice());
        }
    } else if (isUsedCar) {
        if (const Car* car = GameSettingsData::CatalogueEntry(settings.UsedCars, Id, "UsedCars")) {
            Display(car->carIcon, car->carName, car->carPrice);
        }
    } else if (isSecurityGuard) {
        if (const SecurityGuard* guard = settings.SecurityGuardAt(Id)) {
            // Display writes the bare salary into the price label, so the wording with "/night"
            // has to be set after it.
            Display(guard->guardIcon, guard->guardName, guard->guardSalary);
            // A wage, not a price: it is paid every night.
            GUIManage::SetLabel(priceText, std::to_string(guard->guardSalary) + "/night");
            GUIManage::SetLabel(detailText, guard->AbilitiesText());
            ShowGuardBadge();
        }
    }
}

// The entry counts as hired only if a guard is employed and its number equals this Id, so a number
// left in the settings with nobody employed marks no entry.
void ShowInUI::ShowGuardBadge() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    const bool hired = settings.IsGuardHired() && settings.SecurityGuardNumber() == Id;
    GUIManage::SetLabel(actionText, hired ? HIRED_TEXT : HIRE_TEXT);
    if (engine::Image* badge = actionBadge.Get()) {
        // The badge's own colour is kept for when another guard is hired.
        if (!badgeColor_) {
            // Taken only on the first call, before the badge is ever recoloured. Reading it later
            // could pick up the hired colour and lose the original for good.
            badgeColor_ = badge->color;
        }
        badge->color = hired ? HIRED_BADGE_COLOR : *badgeColor_;
    }
}

// Hiring changes two entries at once, the new guard's and the former one's, so every guard entry
// under the same parent is redrawn. An entry without a parent redraws only itself.
void ShowInUI::RefreshGuardEntries() {
    const engine::Transform* list = GetGameObject().GetTransform().Parent();
    if (!list) {
        ShowGuardBadge();
        return;
    }
    for (engine::Transform* entry : list->Children()) {
        if (auto* other = entry->GetGameObject().GetComponent<ShowInUI>(); other && other->isSecurityGuard) {
            other->ShowGuardBadge();
        }
    }
}

// Used bikes come from the catalogue here, whereas BuyFromBase takes them from the player's own
// list. An entry with no matching record buys nothing.
void ShowInUI::BuyFromComputer() {
    const Car* car = nullptr;
    if (isSedanCar || isLuxuarySedanCar || isSuperCar) {
        car = NewCarEntry();
    } else if (isUsedCar) {
        car = GameSettingsData::CatalogueEntry(GameSettingsData::Instance().UsedCars, Id, "UsedCars");
    }
    if (car) {
        BuyCar(*car, false);
    }
}

// Buys for the stand the player is at, which must already be set as the interface's currentBase.
// New bikes come from the catalogues and used ones from the bikes the player owns, whatever
// isPlayerUsedCar says.
void ShowInUI::BuyFromBase() {
    GUIManage* ui = GUIManage::Instance;
    if (!ui || !ui->currentBase) {
        engine::Log().warn("ShowInUI: BuyFromBase with no current stand does nothing");
        return;
    }
    if (isSedanCar || isLuxuarySedanCar || isSuperCar) {
        if (const Car* car = NewCarEntry()) {
            BuyCar(*car, true);
        }
        return;
    }
    if (!isUsedCar) {
        return;
    }
    const GameManager* registry = GameManager::Instance;
    // The list can change after the entry was filled, so the index is checked again here. The sign
    // test comes first because the cast would hide a negative Id.
    if (!registry || Id < 0 || static_cast<size_t>(Id) >= registry->playerUsedCars.size()) {
        engine::Log().warn("ShowInUI: the player has no used bike {}", Id);
        return;
    }
    // A copy: the purchase removes the record from the list it comes from.
    const Car car = registry->playerUsedCars[static_cast<size_t>(Id)];
    BuyCar(car, true);
}

// Run before any cash or record changes hands, because PlaceModel finds out about a missing model
// only after both have moved. The flag picks the same template as in PlaceModel, and the two
// choices must stay alike.
bool ShowInUI::CanTakeModel(engine::World& world, const Car& car, bool isBaseCar) {
    const std::string& prefab = isBaseCar ? car.carPrefab : car.playerCarPrefab;
    if (!GameManager::objectPool) {
        engine::Log().error("ShowInUI: no object pool to take '{}' from; nothing bought", car.carName);
        return false;
    }
    if (!world.System<engine::TemplateLibrary>().Exists(prefab)) {
        engine::Log().error("ShowInUI: '{}' has no model template '{}'; nothing bought", car.carName, prefab);
        return false;
    }
    return true;
}

// Carries out a purchase in up to two passes. The first, with confirmed false, may stop at a
// question; the answer calls it again with confirmed true, and every check runs afresh because
// cash, stand and lists may have changed meanwhile. After that the stand and delivery branches
// part, each finishing its checks before it trades.
void ShowInUI::BuyCarAsked(const Car& car, bool isFromBase, bool confirmed) {
    GUIManage* ui = GUIManage::Instance;
    GameManager* registry = GameManager::Instance;
    if (!ui || !registry) {
        engine::Log().error("ShowInUI: buying needs the interface and the registry; nothing bought");
        return;
    }
    ui->currentCar = car;
    GameSettingsData& settings = GameSettingsData::Instance();
    // False only for a used bike put on a stand: the player owns it already, so no cash moves and
    // no question is asked.
    const bool costsCash = !(isFromBase && isUsedCar);
    // The question comes only if the cash is there. A player who is short goes straight on to the
    // notice about cash instead of confirming a purchase that cannot happen.
    if (!confirmed && costsCash && settings.Cash() >= Decimal(car.carPrice) &&
        GUIManage::IsLargePurchase(car.carPrice)) {
        const engine::Ref<ShowInUI> self(this);
        ui->AskToConfirm("Buy " + car.carName + " for $" + std::to_string(car.carPrice) + "?",
                         [self, car, isFromBase] {
                             if (self) {
                                 self->BuyCarAsked(car, isFromBase, true);
                             }
                         });
        return;
    }

    if (isFromBase) {
        // Read from the interface on each pass, so after a confirmation the bike goes to the stand
        // that is current then.
        BaseHandler* stand = ui->currentBase.Get();
        if (!stand || !stand->carPlacement) {
            engine::Log().error("ShowInUI: no stand with a placement point to put '{}' on", car.carName);
            return;
        }
        // Stocking a stand that still holds a model would strand that model and its record.
        if (stand->placedCar) {
            engine::Log().warn("ShowInUI: the stand already holds a bike; '{}' not bought", car.carName);
            return;
        }
        if (!CanTakeModel(GetWorld(), car, true)) {
            return;
        }
        // Captures locals by reference, so it must run before this function returns. The pricing
        // panel opens only if a model really stands there.
        auto stock = [&] {
            if (StockStand(*stand, car)) {
                ui->OpenPricingPanel(false);
            }
        };
        if (isUsedCar) {
            // The bike moves from the used list to the purchased list, where StockStand records
            // it. The save comes last so that it holds the finished move.
            ui->RemoveUsedCarFromScreen(Id);
            registry->RemovePlayerUsedCarToList(car);
            stock();
            GameManager::SaveDealership("a used bike put on a stand");
            return;
        }
        // A named local, so it stays alive until the trade below is over.
        const Ledger::Note bought(car.carName, stand->GetGameObject().Path());
        // The amount is negative because cash leaves the wallet. The stocking is handed over as a
        // callback, and this branch learns of missing cash from the result, not from a test of its
        // own.
        if (Wallet::Trade(-Decimal(car.carPrice), TradeReason::BikeForStand, stock) ==
            TradeResult::ShortOfCash) {
            GUIManage::SetShown(ui->notEnoghCash, true);
        }
        return;
    }

    // Only one ride at a time: while the player's list holds a bike, the notice about the previous
    // one is shown and nothing is charged.
    if (!registry->playerCars.empty()) {
        GUIManage::SetShown(ui->previousFirst, true);
        return;
    }
    // Tested here because this branch does not look at the trade's result, unlike the stand
    // branch.
    if (settings.Cash() < Decimal(car.carPrice)) {
        GUIManage::SetShown(ui->notEnoghCash, true);
        return;
    }
    engine::GameObject* parking = registry->parkingPosition.Get();
    if (!parking) {
        engine::Log().error("ShowInUI: no parking spot to deliver '{}' to; nothing bought", car.carName);
        return;
    }
    // False selects the template the player rides, not the one displayed on a stand.
    if (!CanTakeModel(GetWorld(), car, false)) {
        return;
    }
    const Ledger::Note bought(car.carName);
    // Parking spot and template are checked by now, so the callback only has to record the bike,
    // place it and switch the screens.
    Wallet::Trade(-Decimal(car.carPrice), TradeReason::RideBought, [&] {
        registry->AddPlayerCarToList(car);
        if (engine::GameObject* model =
                PlaceModel(car, parking->GetTransform().Position(), parking->GetTransform().Rotation(),
                           registry->workshopCarsParent.Get(), false)) {
            registry->SetPlayerCar(model);
        }
        GUIManage::SetShown(ui->deliveredCar, true);
        // The delivery shot is the player's to watch: the computer closes, and walking comes back when
        // the shot ends.
        GUIManage::SetShown(ui->computer, false);
        GUIManage::SetShown(registry->ParkingCutscene, true);
    });
}

// Records the bike as purchased, places its model at the stand's placement point and ties the two
// together. Callers check that the stand is empty first, since this overwrites placedCar without
// looking.
bool ShowInUI::StockStand(BaseHandler& stand, const Car& car) {
    engine::GameObject* placement = stand.carPlacement.Get();
    GameManager* registry = GameManager::Instance;
    if (!placement || !registry) {
        engine::Log().error("ShowInUI: no stand placement or registry to put '{}' on", car.carName);
        return false;
    }
    // The model faces the way the stand's placement point does, about the vertical only.
    const float qy = placement->GetTransform().Rotation().y;
    const engine::Quat rotation = glm::normalize(engine::Quat(1.0f, 0.0f, -qy, 0.0f));
    registry->AddPurchasedCarToList(car);
    engine::GameObject* model =
        PlaceModel(car, placement->GetTransform().Position(), rotation, registry->baseCarsParent.Get(), true);
    if (!model) {
        return false;
    }
    // Both fields are set together and only once a model exists, so a stand never points to a bike
    // that was not placed.
    stand.placedCar = model;
    stand.carReference = car;
    return true;
}

// Takes a model from the pool and puts it in the world. Returns null if there is no pool or no
// model, and callers must test for that. A model without a CarModel is still placed and returned,
// after an error is logged.
engine::GameObject* ShowInUI::PlaceModel(const Car& car, const engine::Vec3& position,
                                         const engine::Quat& rotation, engine::GameObject* parent,
                                         bool isBaseCar) {
    ObjectPool* pool = GameManager::objectPool.Get();
    engine::GameObject* model =
        pool ? pool->GetObject(engine::TemplateRef{isBaseCar ? car.carPrefab : car.playerCarPrefab})
             : nullptr;
    if (!model) {
        engine::Log().error("ShowInUI: no model for '{}'", car.carName);
        return nullptr;
    }
    CarModel* placed = model->GetComponent<CarModel>();
    if (!placed) {
        engine::Log().error("ShowInUI: the model of '{}' has no CarModel; it stands without offset or record",
                            car.carName);
    }
    engine::Transform& transform = model->GetTransform();
    // The offset is added without being turned by the rotation, so it applies along the world axes
    // whichever way the bike faces.
    transform.SetPosition(position + (placed ? placed->positionOffset : engine::Vec3(0.0f)));
    transform.SetRotation(rotation);
    transform.SetParent(parent ? &parent->GetTransform() : nullptr, true);
    // Activated after it is positioned and parented, so whatever reacts to activation finds the
    // model in its final place.
    model->SetActive(true);
    if (placed) {
        placed->SetCarReference(car);
    }
    return model;
}

// Asks before hiring, whatever the wage, and leaves the hiring itself to GuardHired. Choosing the
// guard already employed only shows a notice.
void ShowInUI::BuyGuard() {
    if (!isSecurityGuard) {
        return;
    }
    GUIManage* ui = GUIManage::Instance;
    // This test is what allows the guard to be dereferenced below without another check.
    if (!ui || !GameManager::Instance || !GameSettingsData::Instance().SecurityGuardAt(Id)) {
        engine::Log().warn("ShowInUI: guard {} cannot be hired here", Id);
        return;
    }
    const GameSettingsData& settings = GameSettingsData::Instance();
    if (settings.IsGuardHired() && settings.SecurityGuardNumber() == Id) {
        GUIManage::SetLabel(ui->guardHireText, GUARD_ALREADY_HIRED_TEXT);
        GUIManage::SetShown(ui->guardHired, true);
        return;
    }
    const SecurityGuard& guard = *settings.SecurityGuardAt(Id);
    // Decided before the hiring and captured by value, because afterwards the settings can no
    // longer tell whether somebody was replaced.
    const bool replacing = settings.IsGuardHired();
    std::string question = "Hire " + guard.guardName + " for $" + std::to_string(guard.guardSalary) +
                           " a night? The wage is paid each night with the bills.";
    if (replacing) {
        question += " The guard you have now leaves.";
    }
    const engine::Ref<ShowInUI> self(this);
    ui->AskToConfirm(question, [self, replacing] {
        // Fetched again and not captured, as the interface may be gone by the time the player
        // answers.
        GUIManage* ui = GUIManage::Instance;
        if (!self || !ui) {
            return;
        }
        GUIManage::SetLabel(ui->guardHireText, replacing ? GUARD_REPLACED_TEXT : GUARD_HIRED_TEXT);
        self->GuardHired();
        GUIManage::SetShown(ui->guardHired, true);
    });
}

// Also registered as an operation, so it can run without BuyGuard and makes its own checks. It
// puts the guard to work first, then stores the number and the wage.
void ShowInUI::GuardHired() {
    GameSettingsData& settings = GameSettingsData::Instance();
    const SecurityGuard* guard = settings.SecurityGuardAt(Id);
    GameManager* registry = GameManager::Instance;
    if (!guard || !registry) {
        engine::Log().warn("ShowInUI: guard {} not hired", Id);
        return;
    }
    registry->HireGuard(Id);
    settings.SetSecurityGuardNumber(Id);
    settings.SetGuardHirePrice(guard->guardSalary);
    // Has to follow the settings above, because each badge compares its Id with the stored guard
    // number.
    RefreshGuardEntries();
}
