/*
 * Runs one display stand from pricing through an offer to a sale or theft, and keeps its labels,
 * signs and interface buttons in step with its flags. SetCarPlaced puts the vehicle up for sale,
 * SetOfferedPrice records an offer, and AcceptOfferedPrice or RejectOfferedPrice answers it; with
 * canAutoSale set, the offer is accepted in the same call. Sales and thefts both end in
 * ReturnPlacedCar and then Cleared, in that order, because Cleared drops the reference to the
 * model. Trigger events bring in the player, who gets the buttons that fit the flags, and
 * visitors, who may buy or steal. The buttons are shared by the stands through GUIManage's
 * currentBase, so Cleared and SetOfferedPrice check that the player is here before switching them.
 */
#include "game/floor/BaseHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/WorldLabel.h"
#include "game/core/CustomerReasons.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"
#include "game/core/PriceRange.h"
#include "game/core/Strings.h"
#include "game/core/Wallet.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/ui/NoticeText.h"
#include "game/util/ExtentionMethods.h"
#include "game/visitors/AIController.h"

#include <string>

namespace {

// Eight turns the same way make 360 degrees and bring the vehicle back to its first facing.
constexpr float ROTATION_STEP_DEGREES = 45.0f;
// Frame steps sum with rounding; without it 25 steps of 0.02 s over 0.5 s could need a 26th frame.
constexpr float PROGRESS_EPSILON = 1e-5f;
constexpr engine::Color PRICE_COLOR{1.0f, 0.92f, 0.016f, 1.0f};

// A label that does not resolve is skipped, so a stand lacking one can still sell.
void ShowLabel(const engine::Ref<engine::WorldLabel>& label, bool shown) {
    if (engine::WorldLabel* target = label.Get()) {
        target->GetGameObject().SetActive(shown);
    }
}

// Changes text and colour only; a hidden label stays hidden until ShowLabel activates it.
void WriteLabel(const engine::Ref<engine::WorldLabel>& label, std::string text, const engine::Color& color) {
    if (engine::WorldLabel* target = label.Get()) {
        target->text = std::move(text);
        target->color = color;
    }
}

} // namespace

void BaseHandler::Reflect() {
    // Fields with both flags hold the state OnFirstFrame rebuilds the labels from. The visitor
    // references and the rotation state lack FIELD_SAVED, so code that uses them must cope with
    // their being empty.
    constexpr uint32_t RUNTIME_SAVED = engine::FIELD_RUNTIME | engine::FIELD_SAVED;
    engine::Reflection::Instance()
        .Register<BaseHandler>("BaseHandler")
        .Field("isHadCarForSale", &BaseHandler::isHadCarForSale, RUNTIME_SAVED)
        .Field("canAutoSale", &BaseHandler::canAutoSale, RUNTIME_SAVED)
        .Field("isPriceOffered", &BaseHandler::isPriceOffered, RUNTIME_SAVED)
        .Field("isAssigned", &BaseHandler::isAssigned, RUNTIME_SAVED)
        .Field("salePrice", &BaseHandler::salePrice, RUNTIME_SAVED, ASKING_PRICE_RANGE)
        .Field("offeredPrice", &BaseHandler::offeredPrice, RUNTIME_SAVED, ASKING_PRICE_RANGE)
        .Field("carPlacement", &BaseHandler::carPlacement)
        .Field("stoppingPosition", &BaseHandler::stoppingPosition)
        .Field("placedCar", &BaseHandler::placedCar, RUNTIME_SAVED)
        .Field("offeredSign", &BaseHandler::offeredSign)
        .Field("robbedSign", &BaseHandler::robbedSign)
        .Field("money", &BaseHandler::money)
        .Field("priceTitle", &BaseHandler::priceTitle)
        .Field("sellPrice", &BaseHandler::sellPrice)
        .Field("offeredTitle", &BaseHandler::offeredTitle)
        .Field("offerPrice", &BaseHandler::offerPrice)
        .Field("carReference", &BaseHandler::carReference, RUNTIME_SAVED)
        .Field("lastCar", &BaseHandler::lastCar, RUNTIME_SAVED)
        .Field("lastSalePrice", &BaseHandler::lastSalePrice, RUNTIME_SAVED, ASKING_PRICE_RANGE)
        .Field("customer", &BaseHandler::customer, engine::FIELD_RUNTIME)
        .Field("thief", &BaseHandler::thief, engine::FIELD_RUNTIME)
        .Field("customerObj", &BaseHandler::customerObj, engine::FIELD_RUNTIME)
        .Field("temp", &BaseHandler::temp, engine::FIELD_RUNTIME)
        .Field("isRotating", &BaseHandler::isRotating, engine::FIELD_RUNTIME)
        .Field("rotateTime", &BaseHandler::rotateTime)
        .Field("sphereCollider", &BaseHandler::sphereCollider, engine::FIELD_RUNTIME)
        .Operation("SetCarPlaced", &BaseHandler::SetCarPlaced)
        .Operation("AcceptOfferedPrice", &BaseHandler::AcceptOfferedPrice)
        .Operation("RejectOfferedPrice", &BaseHandler::RejectOfferedPrice)
        .Operation("RotateCar", &BaseHandler::RotateCar)
        .Operation("NotBuying", &BaseHandler::NotBuying)
        .Operation("SetOfferedPrice", &BaseHandler::SetOfferedPrice)
        .Operation("CarTheft", &BaseHandler::CarTheft)
        .Operation("SwitchOpen", &BaseHandler::SwitchOpen)
        .Operation("ActivateCarButton", &BaseHandler::ActivateCarButton)
        .Operation("ActivateUpdateButton", &BaseHandler::ActivateUpdateButton)
        .Operation("ActivateRotateButton", &BaseHandler::ActivateRotateButton)
        .Operation("ActivateOfferButton", &BaseHandler::ActivateOfferButton)
        .Operation("ResetValues", &BaseHandler::ResetValues);
}

// Both the colour of an offer and the amount in the theft notice come from here, so they agree on
// what the vehicle is worth.
int32_t BaseHandler::CarValue() const {
    return carReference.isUsedCar ? carReference.UsedCarPrice() : carReference.carPrice;
}

// The collider is kept because Cleared switches it off and on. A missing one is logged and the
// stand carries on without it.
void BaseHandler::OnCreate() {
    sphereCollider = GetGameObject().GetComponent<engine::SphereCollider>();
    if (!sphereCollider) {
        engine::Log().error("BaseHandler on '{}': no SphereCollider; nobody can be noticed at this stand",
                            GetGameObject().Path());
    }
}

void BaseHandler::OnActivate() {
    // The listener captures this, so its id is kept for OnDeactivate; a listener left behind could
    // call into a stand that is gone.
    openListener_ = DelegatesManager::isShowroomOpen.Subscribe([this](bool isOpen) { SwitchOpen(isOpen); });
}

void BaseHandler::OnDeactivate() {
    DelegatesManager::isShowroomOpen.Unsubscribe(openListener_);
    openListener_ = 0;
    // Deactivation stops the rotation sequence; it must not leave the stand refusing every later turn.
    isRotating = false;
}

// ShowPrice and ShowOffer touch only labels and the offer sign, so running them for restored flags
// neither repeats the notice nor settles the offer.
void BaseHandler::OnFirstFrame() {
    if (isHadCarForSale) {
        ShowPrice();
    }
    if (isPriceOffered) {
        ShowOffer();
    }
}

void BaseHandler::ShowPrice() {
    ShowLabel(priceTitle, true);
    ShowLabel(sellPrice, true);
    WriteLabel(sellPrice, std::to_string(salePrice), PRICE_COLOR);
}

void BaseHandler::ShowOffer() {
    ShowLabel(offeredTitle, true);
    ShowLabel(offerPrice, true);
    // The comparison is strict and against the vehicle's value, not the asking price: for a
    // vehicle worth 500, an offer of 499 is red and marked under value, while 500 is green and
    // marked at value.
    const bool under = offeredPrice < CarValue();
    const engine::Color color = under ? engine::Color::Red() : engine::Color::Green();
    WriteLabel(offerPrice, std::to_string(offeredPrice), color);
    // The title carries the comparison as a mark too, so it reads without telling red from green.
    if (engine::WorldLabel* title = offeredTitle.Get()) {
        title->text = under ? "Offer ▼ under value" : "Offer ▲ at value";
    }
    // Raised here rather than in SetOfferedPrice, so a restored offer gets its sign back too.
    GUIManage::SetShown(offeredSign, true);
}

// carReference must already hold the vehicle, since the restock record is copied from it here.
void BaseHandler::SetCarPlaced(int32_t price) {
    salePrice = price;
    isHadCarForSale = true;
    GUIManage::SetShown(robbedSign, false);
    // A used bike is one of a kind: it cannot be bought again.
    lastCar = carReference.isUsedCar ? Car{} : carReference;
    // Reset along with the record, so the price of an earlier bike never stays beside an emptied
    // one.
    lastSalePrice = carReference.isUsedCar ? 0 : price;
    ShowPrice();
}

// The flag alone does not prove the stand empty: a model can stand here still waiting for a price,
// hence the test of placedCar.
bool BaseHandler::CanRestock() const {
    return !isHadCarForSale && !placedCar && !lastCar.carName.empty() && lastCar.carPrice > 0;
}

// Both references are set together because VisitorEntered compares the entering object with
// customerObj and then talks to customer. Null clears both; isAssigned is left to the caller.
void BaseHandler::SetCustomer(AIController* visitor) {
    customer = visitor;
    customerObj = visitor ? &visitor->GetGameObject() : nullptr;
}

// Ends the reservation and forgets the visitor; a recorded offer and the vehicle for sale are not
// touched.
void BaseHandler::NotBuying() {
    isAssigned = false;
    customer = nullptr;
    customerObj = nullptr;
}

void BaseHandler::SetOfferedPrice(int32_t price) {
    // An offer for nothing on display would sell nothing for cash.
    if (!isHadCarForSale) {
        engine::Log().warn("BaseHandler on '{}': offer of {} refused, no vehicle is for sale here",
                           GetGameObject().Path(), price);
        return;
    }
    offeredPrice = price;
    // Must be set before AcceptOfferedPrice runs below, which refuses a stand without an offer.
    isPriceOffered = true;
    ShowOffer();
    if (!canAutoSale) {
        if (GUIManage* ui = GUIManage::Instance) {
            ShowNoticeSaying(ui->offerPlaced,
                             CustomerReasons::Offer(carReference.carName, salePrice, offeredPrice,
                                                    carReference.carPrice, carReference.carMaintainaceCost));
            // A player already at the stand gets the answer buttons now, as on walking in with an offer.
            if (ui->currentBase.Get() == this) {
                ActivateUpdateButton(false);
                ActivateRotateButton(false);
                // Has to follow ActivateUpdateButton(false), which shows basesBtn as its
                // counterpart; the other way round it would stay up beside the answer buttons.
                GUIManage::SetShown(ui->basesBtn, false);
                ActivateOfferButton(true);
            }
        }
        return;
    }
    AcceptOfferedPrice();
}

bool BaseHandler::AcceptOfferedPrice() {
    if (!isPriceOffered) {
        engine::Log().warn("BaseHandler on '{}': there is no offer to accept", GetGameObject().Path());
        return false;
    }
    // Widened before subtracting, so the difference cannot overflow 32 bits. An offer of 900 with
    // 250 of upkeep brings in 650; an offer of 200 with the same upkeep gives -50.
    const int64_t takings = static_cast<int64_t>(offeredPrice) - carReference.carMaintainaceCost;
    // Built before the trade, while offeredPrice still holds the agreed sum; Cleared sets it to 0
    // inside the callback. It is a named local so that it lives until Trade has returned.
    const Ledger::Note sale(carReference.carName, GetGameObject().Path(), carReference.carPrice, offeredPrice,
                            carReference.carMaintainaceCost, carReference.isUsedCar);
    // A sale below the upkeep still goes through, taking the cash to 0 at most.
    return Wallet::Trade(
               Decimal(takings), TradeReason::BikeSold,
               [this] {
                   // The stand is emptied only inside this callback, so a sale that is not stored
                   // leaves it as it was. canAutoSale has to be read before Cleared resets it.
                   if (GUIManage* ui = GUIManage::Instance; ui && canAutoSale) {
                       GUIManage::SetShown(ui->carSold, true);
                   }
                   // customer is not a saved field, so a restored offer can be accepted with no
                   // buyer here to tell.
                   if (AIController* buyer = customer.Get()) {
                       buyer->OfferAccept_Reject();
                   }
                   if (GameManager* registry = GameManager::Instance) {
                       registry->RemovePurchasedCarToList(carReference);
                   }
                   ReturnPlacedCar();
                   GUIManage::SetShown(offeredSign, false);
                   GUIManage::SetShown(money, true);
                   Cleared();
               },
               Shortfall::ClampAtZero) == TradeResult::Done;
}

// The vehicle stays for sale at the same asking price; only the offer and its visitor are dropped,
// which frees the stand for another customer.
bool BaseHandler::RejectOfferedPrice() {
    if (!isPriceOffered) {
        engine::Log().warn("BaseHandler on '{}': there is no offer to reject", GetGameObject().Path());
        return false;
    }
    if (AIController* buyer = customer.Get()) {
        buyer->OfferAccept_Reject();
    }
    // Recorded before offeredPrice is set to 0 below, or the entry would name an offer of 0.
    Ledger::RecordEvent(Ledger::OFFER_REFUSED, carReference.carName + ", offer " +
                                                   std::to_string(offeredPrice) + " of " +
                                                   std::to_string(salePrice) + " asked");
    isPriceOffered = false;
    isAssigned = false;
    customer = nullptr;
    customerObj = nullptr;
    offeredPrice = 0;
    ShowLabel(offeredTitle, false);
    if (engine::WorldLabel* label = offerPrice.Get()) {
        label->text.clear();
    }
    GUIManage::SetShown(offeredSign, false);
    // The vehicle is still for sale, so the player gets the same buttons as on entering a stand
    // without an offer.
    ActivateUpdateButton(true);
    ActivateRotateButton(true);
    // The answer buttons would otherwise stay up for an offer that is gone.
    ActivateOfferButton(false);
    return true;
}

void BaseHandler::CarTheft() {
    // Without a vehicle for sale the kept record belongs to an earlier sale; removing it could take another
    // stand's equal record.
    if (!isHadCarForSale) {
        engine::Log().warn("BaseHandler on '{}': nothing for sale to steal", GetGameObject().Path());
        return;
    }
    // Copied before the calls below, so the notice and the ledger describe the vehicle as it was
    // when taken, whatever those calls do to the stand.
    const Car stolen = carReference;
    const int32_t stolenValue = CarValue();
    if (AIController* buyer = customer.Get()) {
        buyer->CarStolen();
    }
    if (GameManager* registry = GameManager::Instance) {
        registry->RemovePurchasedCarToList(carReference);
    }
    ReturnPlacedCar();
    if (GUIManage* ui = GUIManage::Instance) {
        ShowNoticeSaying(ui->carStolen, CustomerReasons::Theft(stolen.carName, stolenValue));
    }
    GUIManage::SetShown(offeredSign, false);
    // ResetValues does not touch this sign, so it outlasts Cleared and comes down in SetCarPlaced.
    GUIManage::SetShown(robbedSign, true);
    // Must come before the save below, or the saved stand would still have the stolen vehicle for
    // sale.
    Cleared();
    // The books and the save of the stand emptied by the theft commit together.
    engine::PreferenceStore& store = engine::Preferences::Current();
    store.BeginBatch();
    Ledger::RecordEvent(Ledger::THEFT, stolen.carName + ", worth " + std::to_string(stolen.carPrice));
    GameManager::SaveDealership("a theft");
    store.CommitBatch();
}

// Does nothing without a model, so a sale can settle all the same. placedCar still refers to the
// model afterwards; ResetValues clears it.
void BaseHandler::ReturnPlacedCar() {
    engine::GameObject* model = placedCar.Get();
    if (!model) {
        return;
    }
    if (ObjectPool* pool = GameManager::objectPool.Get()) {
        pool->ReturnObject(model);
    } else {
        engine::Log().error("BaseHandler on '{}': no pool to return '{}' to; it is only hidden",
                            GetGameObject().Path(), model->Name());
        model->SetActive(false);
    }
}

void BaseHandler::Cleared() {
    // A sale or theft elsewhere leaves the buttons of the stand the player is at alone.
    if (IsPlayersStand()) {
        ActivateUpdateButton(false);
        ActivateRotateButton(false);
        ActivateOfferButton(false);
    }
    ResetValues();
    // A player still standing here is reported entering again and gets the empty stand's buttons.
    if (engine::SphereCollider* volume = sphereCollider.Get()) {
        // Has to follow ResetValues: PlayerEntered picks the buttons from the flags, and the old
        // flags would bring back those of the vehicle that is gone.
        volume->SetEnabled(false);
        volume->SetEnabled(true);
    }
}

// carReference, lastCar and lastSalePrice are left alone on purpose of restocking: CanRestock
// reads lastCar once the stand is empty. robbedSign and money are not touched either.
void BaseHandler::ResetValues() {
    placedCar = nullptr;
    offeredPrice = 0;
    isHadCarForSale = false;
    canAutoSale = false;
    isPriceOffered = false;
    isAssigned = false;
    salePrice = 0;
    ShowLabel(priceTitle, false);
    ShowLabel(offeredTitle, false);
    // The two price labels are blanked rather than hidden; ShowPrice and ShowOffer fill them
    // again.
    WriteLabel(sellPrice, "", engine::Color::White());
    WriteLabel(offerPrice, "", engine::Color::White());
    GUIManage::SetShown(offeredSign, false);
    customer = nullptr;
    thief = nullptr;
    customerObj = nullptr;
}

// Closing and a customer's reservation share isAssigned. With an offer pending the flag is left
// alone, because that offer still has to be answered.
void BaseHandler::SwitchOpen(bool isOpen) {
    if (!isPriceOffered) {
        isAssigned = !isOpen;
    }
}

// A request during a turn is dropped, not queued, so each turn starts from a settled angle.
void BaseHandler::RotateCar(bool isRight) {
    if (isRotating) {
        return;
    }
    StopSequence(rotationHandle);
    engine::GameObject* model = placedCar.Get();
    if (!model) {
        engine::Log().warn("BaseHandler on '{}': no vehicle to turn", GetGameObject().Path());
        return;
    }
    const engine::Vec3 from = model->GetTransform().LocalEulerAngles();
    temp = from;
    // The target is not wrapped: from 330 degrees a right turn aims at 375, the same facing as 15.
    temp.y += isRight ? ROTATION_STEP_DEGREES : -ROTATION_STEP_DEGREES;
    rotationHandle = StartSequence(Rotate(model, from, temp));
}

// The parameters are taken by value because the sequence runs on over later frames, after
// RotateCar has returned. The model is a Ref that is resolved again each frame, so the loop ends
// if the model goes away.
engine::Sequence BaseHandler::Rotate(engine::Ref<engine::GameObject> model, engine::Vec3 from,
                                     engine::Vec3 to) {
    float t = 0.0f;
    isRotating = true;
    co_await engine::WaitNextFrame{};
    while (engine::GameObject* object = model.Get()) {
        // A zero or negative time turns at once rather than dividing by it.
        t += rotateTime > 0.0f ? static_cast<float>(GetWorld().GetTime().deltaTime) / rotateTime : 1.0f;
        if (t + PROGRESS_EPSILON >= 1.0f) {
            // Sets the exact target instead of an interpolated angle; the next turn starts from
            // this value, so rounding would otherwise add up.
            object->GetTransform().SetLocalEulerAngles(to);
            break;
        }
        object->GetTransform().SetLocalEulerAngles(ExtentionMethods::LerpAngles(from, to, t));
        co_await engine::WaitNextFrame{};
    }
    // Reached when the turn completes and also when the model vanishes midway; without it
    // RotateCar would refuse every later turn.
    isRotating = false;
}

void BaseHandler::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& entering = other.GetGameObject();
    if (entering.CompareTag(Strings::TAG_PLAYER)) {
        PlayerEntered();
    } else if (entering.CompareTag(Strings::TAG_AI)) {
        VisitorEntered(entering);
    }
}

// A visitor leaving changes nothing here; its reservation ends through NotBuying, an answered
// offer or ResetValues.
void BaseHandler::OnTriggerLeft(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(Strings::TAG_PLAYER)) {
        PlayerLeft();
    }
}

void BaseHandler::PlayerEntered() {
    GUIManage* ui = GUIManage::Instance;
    if (!ui) {
        return;
    }
    ui->currentBase = this;
    if (!isHadCarForSale) {
        // A model without a price (the game was left with the pricing panel open) can still be priced.
        if (placedCar) {
            ActivateUpdateButton(true);
        } else {
            ActivateCarButton(true);
        }
    } else if (isPriceOffered) {
        // The price and rotate buttons stay off while an offer waits, so no call on this branch
        // hides basesBtn and it is done directly.
        GUIManage::SetShown(ui->basesBtn, false);
    } else {
        ActivateUpdateButton(true);
        ActivateRotateButton(true);
    }
    if (isPriceOffered) {
        ActivateOfferButton(true);
    }
}

void BaseHandler::PlayerLeft() {
    GUIManage* ui = GUIManage::Instance;
    if (!ui) {
        return;
    }
    // Where the spheres of two stands overlap, the player can enter the next before leaving this
    // one; the claim of the next stand must then survive.
    if (IsPlayersStand()) {
        ui->currentBase = nullptr;
    }
    if (!isHadCarForSale) {
        if (placedCar) {
            ActivateUpdateButton(false);
        } else {
            ActivateCarButton(false);
        }
    } else {
        // This also covers a pending offer: passing false shows basesBtn again, which
        // PlayerEntered had hidden.
        ActivateUpdateButton(false);
        ActivateRotateButton(false);
    }
    if (isPriceOffered) {
        ActivateOfferButton(false);
    }
}

void BaseHandler::VisitorEntered(engine::GameObject& visitor) {
    engine::GameObject* stop = stoppingPosition.Get();
    // Visitors may cross this sphere on the way elsewhere, so only one whose goal is this stand's
    // stopping position counts. Without a stopping position nobody does, even a visitor with no
    // goal.
    const auto headsHere = [stop](const AIController& who) {
        return stop && who.GetBuyingTransform() == stop;
    };
    AIController* buyer = customer.Get();
    if (buyer && &visitor == customerObj.Get() && !isPriceOffered && headsHere(*buyer) &&
        buyer->GetAIType() == AIType::Customer) {
        buyer->SetBaseReference(this);
    }
    if (!isHadCarForSale) {
        return;
    }
    // Holds whichever visitor entered last while a vehicle was for sale, customers included; the
    // type check below decides whether it is a thief.
    thief = visitor.GetComponent<AIController>();
    if (AIController* robber = thief.Get();
        robber && robber->GetAIType() == AIType::Thief && headsHere(*robber)) {
        // The model is handed over while placedCar still refers to it; this stand's own CarTheft,
        // called last, returns it to the pool and clears the reference.
        if (const engine::GameObject* bike = placedCar.Get()) {
            robber->CarryAway(*bike);
        }
        robber->CarTheft();
        CarTheft();
    }
}

bool BaseHandler::IsPlayersStand() const {
    return GUIManage::Instance && GUIManage::Instance->currentBase.Get() == this;
}

void BaseHandler::ActivateCarButton(bool active) {
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->carBuyBtn, active);
        GUIManage::SetShown(ui->basesBtn, !active);
        ui->ShowRestockButton(active ? this : nullptr);
    }
}

// Shows basesBtn whenever the price button is hidden, so a caller that wants both hidden must hide
// basesBtn afterwards.
void BaseHandler::ActivateUpdateButton(bool active) {
    if (GUIManage* ui = GUIManage::Instance) {
        ui->UpdateCarPriceText(std::to_string(salePrice));
        GUIManage::SetShown(ui->updateCarPriceBtn, active);
        GUIManage::SetShown(ui->basesBtn, !active);
    }
}

// Leaves basesBtn alone, so it keeps the state ActivateUpdateButton gave it.
void BaseHandler::ActivateRotateButton(bool active) {
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->carRotateBtn, active);
    }
}

void BaseHandler::ActivateOfferButton(bool active) {
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->offerAcceptBtn, active);
    }
}
