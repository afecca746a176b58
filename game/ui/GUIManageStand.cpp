#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Strings.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/ui/GUIManage.h"

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

namespace {

// The pricing band of a record: its value, and 10 % under to 20 % over it.
struct PriceBand {
    int32_t reference = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

PriceBand BandOf(const Car& car) {
    if (car.isUsedCar) {
        return {car.UsedCarPrice(), car.UsedCarSellMinimumPrice(), car.UsedCarSellMaximumPrice()};
    }
    return {car.carPrice, car.CarSellMinimumPrice(), car.CarSellMaximumPrice()};
}

// A whole number with an optional sign and surrounding spaces; anything else (letters, a fraction, a
// number beyond 32 bits) counts as 0.
int32_t ParsePrice(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int32_t price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        engine::Log().info("GUIManage: sale price '{}' is not a whole number; it counts as 0", text);
        return 0;
    }
    return price;
}

// Counts one event towards an interstitial ad; true when one is due, and the counter starts again.
bool CountTowardsInterstitial(int32_t (GameSettingsData::*count)() const,
                              void (GameSettingsData::*setCount)(int32_t)) {
    GameSettingsData& settings = GameSettingsData::Instance();
    (settings.*setCount)((settings.*count)() + 1);
    if ((settings.*count)() < GameSettingsData::ADS_COUNT) {
        return false;
    }
    (settings.*setCount)(0);
    return true;
}

// The stand the player is at; stand buttons are only shown there, so an empty one is a scene fault.
BaseHandler* StandFor(const engine::Ref<BaseHandler>& currentBase, const char* operation) {
    BaseHandler* stand = currentBase.Get();
    if (!stand) {
        engine::Log().warn("GUIManage: {} with no current stand does nothing", operation);
    }
    return stand;
}

// Null hides the warning.
void ShowPriceWarning(const engine::Ref<engine::RichText>& priceWarning, const char* warning) {
    if (engine::RichText* label = priceWarning.Get()) {
        label->text = warning ? warning : "";
        label->GetGameObject().SetActive(warning != nullptr);
    }
}

ObjectPlacer* Placer(const char* operation) {
    ObjectPlacer* placer = GameManager::objectPlacer.Get();
    if (!placer) {
        engine::Log().warn("GUIManage: {} with no placement tool does nothing", operation);
    }
    return placer;
}

} // namespace

void GUIManage::ReflectStand(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("OpenPricingPanel", &GUIManage::OpenPricingPanel)
        .Operation("PricingDone", &GUIManage::PricingDone)
        .Operation("CancelPricing", &GUIManage::CancelPricing)
        .Operation("AutoSaleToggle", &GUIManage::AutoSaleToggle)
        .Operation("AcceptOfferedPrice", &GUIManage::AcceptOfferedPrice)
        .Operation("RejectOfferedPrice", &GUIManage::RejectOfferedPrice)
        .Operation("RotateCar", &GUIManage::RotateCar)
        .Operation("StartPlacing", &GUIManage::StartPlacing)
        .Operation("PlaceBase", &GUIManage::PlaceBase)
        .Operation("CancelBase", &GUIManage::CancelBase);
}

void GUIManage::WatchPriceField() {
    engine::InputField* input = input_CarSalePrice.Get();
    if (!input) {
        return;
    }
    input->AddRefusedListener([ui = engine::Ref<GUIManage>(this),
                               field = engine::Ref<engine::InputField>(input)](engine::InputRefusal why,
                                                                               const std::string& refused) {
        if (!ui || !field) {
            return;
        }
        const std::string warning =
            why == engine::InputRefusal::NotADigit
                ? fmt::format("{} '{}'", Strings::STR_PRICING_DIGITS_WARNING, refused)
                : fmt::format("{} {}", Strings::STR_PRICING_LENGTH_WARNING, field->CharacterLimit());
        ShowPriceWarning(ui->priceWarning, warning.c_str());
    });
    input->AddValueChangedListener([ui = engine::Ref<GUIManage>(this)](const std::string& text) {
        if (ui) {
            ui->PriceTyped(text);
        }
    });
}

void GUIManage::OpenPricingPanel(bool isUpdate) {
    // Changing a stand's price prices what stands there, whatever the shop sold last.
    const Car* priced = &currentCar;
    int32_t shownPrice = 0;
    bool canAutoSale = GameSettingsData::Instance().CanAutoSale();
    if (isUpdate) {
        BaseHandler* stand = StandFor(currentBase, "OpenPricingPanel");
        if (!stand) {
            return;
        }
        priced = &stand->carReference;
        shownPrice = stand->salePrice;
        canAutoSale = stand->canAutoSale;
    }
    const PriceBand band = BandOf(*priced);
    // A new bike starts at its value: a price that is already allowed, so no warning before anything is
    // typed.
    if (!isUpdate) {
        shownPrice = band.reference;
    }
    if (engine::InputField* input = input_CarSalePrice.Get()) {
        input->SetText(std::to_string(shownPrice));
    }
    if (engine::Toggle* toggle = autoSale.Get()) {
        toggle->SetIsOn(canAutoSale);
    }
    pricingBand = {band.minimum, band.maximum};
    ShowPriceWarning(priceWarning, nullptr);
    SetShown(pricingPanel, true);
    SetLabel(carRetailPrice, std::to_string(band.reference));
    SetLabel(carMinRange, std::to_string(band.minimum));
    SetLabel(carMaxRange, std::to_string(band.maximum));
    SetShown(baseCarsPanel, false);
}

void GUIManage::PricingDone() {
    BaseHandler* stand = StandFor(currentBase, "PricingDone");
    if (!stand) {
        return;
    }
    engine::InputField* input = input_CarSalePrice.Get();
    const std::string text = input ? input->GetText() : std::string();
    // The stand's own record: it is what the shop just put there, or what stands there being repriced.
    const PriceBand band = BandOf(stand->carReference);
    const int32_t price = ParsePrice(text);
    if (text.empty() || price < band.minimum || band.maximum < price) {
        ShowPriceWarning(priceWarning, text.empty() ? Strings::STR_PRICING_START_WARNING
                                                    : Strings::STR_PRICING_RANGE_WARNING);
        return;
    }
    PutUpForSale(*stand, price);
}

void GUIManage::CancelPricing() {
    BaseHandler* stand = StandFor(currentBase, "CancelPricing");
    if (!stand) {
        SetShown(pricingPanel, false);
        SetPlayerInputs(true);
        return;
    }
    // A bike just put on the stand is never left there unpriced: it goes up at its value. A repriced one
    // keeps the price it had.
    PutUpForSale(*stand, stand->IsHadCarForSale() ? stand->salePrice : BandOf(stand->carReference).reference);
}

void GUIManage::PutUpForSale(BaseHandler& stand, int32_t price) {
    SetShown(pricingPanel, false);
    ShowPriceWarning(priceWarning, nullptr);
    stand.SetCarPlaced(price);
    GameManager::SaveDealership("a bike priced");
    // The player is still at the stand: its buttons are those of a stand with a bike for sale.
    stand.ActivateCarButton(false);
    stand.ActivateUpdateButton(true);
    stand.ActivateRotateButton(true);
    SetPlayerInputs(true);
}

void GUIManage::PriceTyped(const std::string& text) {
    // A warning about the price is for what is in the field now: a valid entry clears it. A warning about
    // left-out characters stays, so the player learns what was not taken.
    const engine::RichText* label = priceWarning.Get();
    const bool aboutThePrice = label && (label->text == Strings::STR_PRICING_START_WARNING ||
                                         label->text == Strings::STR_PRICING_RANGE_WARNING);
    const int32_t price = ParsePrice(text);
    if (aboutThePrice && !text.empty() && pricingBand.first <= price && price <= pricingBand.second) {
        ShowPriceWarning(priceWarning, nullptr);
    }
}

void GUIManage::AutoSaleToggle() {
    BaseHandler* stand = StandFor(currentBase, "AutoSaleToggle");
    engine::Toggle* toggle = autoSale.Get();
    if (!stand || !toggle) {
        return;
    }
    GameSettingsData& settings = GameSettingsData::Instance();
    settings.SetCanAutoSale(toggle->IsOn());
    stand->SetCanAutoSale(settings.CanAutoSale());
    GameManager::SaveDealership("auto sale set");
}

void GUIManage::AcceptOfferedPrice() {
    BaseHandler* stand = StandFor(currentBase, "AcceptOfferedPrice");
    if (!stand) {
        return;
    }
    SetPlayerInputs(false);
    const bool sold = stand->AcceptOfferedPrice();
    SetPlayerInputs(true);
    // A refused answer counts for no ad.
    if (sold &&
        CountTowardsInterstitial(&GameSettingsData::CarSaleAdsIndex, &GameSettingsData::SetCarSaleAdsIndex)) {
        WatchInterstitialAd();
    }
}

void GUIManage::RejectOfferedPrice() {
    BaseHandler* stand = StandFor(currentBase, "RejectOfferedPrice");
    if (!stand) {
        return;
    }
    SetPlayerInputs(false);
    stand->RejectOfferedPrice();
    SetPlayerInputs(true);
}

void GUIManage::RotateCar(bool isRight) {
    if (BaseHandler* stand = StandFor(currentBase, "RotateCar")) {
        stand->RotateCar(isRight);
    }
}

void GUIManage::StartPlacing(int index) {
    const CarBase* type = GameSettingsData::Instance().CarBaseAt(index);
    if (!type) {
        return;
    }
    if (GameSettingsData::Instance().Cash() < Decimal(type->basePrice)) {
        SetShown(notEnoghCash, true);
        return;
    }
    ObjectPlacer* placer = Placer("StartPlacing");
    if (!placer) {
        return;
    }
    placer->baseIndex = index;
    placer->ghostPrefab = engine::TemplateRef{type->baseGhostPrefab};
    placer->placementPrefab = engine::TemplateRef{type->baseOrignalPrefab};
    placer->startPlacing();
    placer->placingObject = true;
    SetShown(placementBtn, true);
    SetShown(basesPanel, false);
}

void GUIManage::PlaceBase() {
    ObjectPlacer* placer = Placer("PlaceBase");
    if (!placer) {
        return;
    }
    placer->performInteract();
    // The placer stops placing only when the stand went down.
    if (!placer->placingObject) {
        SetShown(placementBtn, false);
    }
    // Every press counts, placed or not.
    if (CountTowardsInterstitial(&GameSettingsData::BaseAdsIndex, &GameSettingsData::SetBaseAdsIndex)) {
        WatchInterstitialAd();
    }
}

void GUIManage::CancelBase() {
    if (GameManager* registry = GameManager::Instance) {
        registry->StopPlacingOnEveryRig();
    } else if (ObjectPlacer* placer = Placer("CancelBase")) {
        placer->stopPlacing();
    }
    SetShown(placementBtn, false);
}
