/*
 * Refills empty stands with the bike each last held, either the stand the player is at or all that
 * qualify. Both routes build a list of stands and end in RestockNow, directly or once the player
 * confirms. RestockNow filters the list again, charges for what is left in a single trade and
 * stocks the stands inside that trade's callback. Saving and the button changes follow only when
 * the trade is done.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Wallet.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"

#include <string>
#include <vector>

namespace {

// Without a GameManager the list is empty, which RestockAll answers with the nothing-to-restock
// notice.
std::vector<engine::Ref<BaseHandler>> StandsToRestock() {
    std::vector<engine::Ref<BaseHandler>> stands;
    if (const GameManager* registry = GameManager::Instance) {
        for (const engine::Ref<BaseHandler>& stand : registry->handlers) {
            if (stand && stand->CanRestock()) {
                stands.push_back(stand);
            }
        }
    }
    return stands;
}

// Follows each reference unchecked, so callers pass only stands already tested with CanRestock.
Decimal CostOf(const std::vector<engine::Ref<BaseHandler>>& stands) {
    Decimal total(0);
    for (const engine::Ref<BaseHandler>& stand : stands) {
        total = total + Decimal(stand->lastCar.carPrice);
    }
    return total;
}

std::string Stands(size_t count) {
    return std::to_string(count) + (count == 1 ? " empty stand" : " empty stands");
}

} // namespace

void GUIManage::ReflectRestock(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("RestockStand", &GUIManage::RestockStand).Operation("RestockAll", &GUIManage::RestockAll);
}

// A null stand hides the button. The caption is rewritten only when the button is to be shown.
void GUIManage::ShowRestockButton(const BaseHandler* stand) {
    const bool shown = stand && stand->CanRestock();
    if (shown) {
        SetLabel(restockText,
                 "Restock: " + stand->lastCar.carName + " for $" + std::to_string(stand->lastCar.carPrice));
    }
    SetShown(restockBtn, shown);
}

void GUIManage::RestockStand() {
    BaseHandler* stand = currentBase.Get();
    if (!stand || !stand->CanRestock()) {
        engine::Log().warn("GUIManage: RestockStand with no empty stand to restock does nothing");
        return;
    }
    // The list is fixed before the question, so a later change of currentBase does not redirect
    // the purchase.
    const std::vector<engine::Ref<BaseHandler>> stands{engine::Ref<BaseHandler>(stand)};
    const Car& car = stand->lastCar;
    // A price beyond the cash skips the question, so RestockNow can answer at once. At a price of
    // 500, cash of 4000 asks (5000 > 4000), while 5000 or 300 goes straight on.
    if (!IsLargePurchase(car.carPrice) || GameSettingsData::Instance().Cash() < Decimal(car.carPrice)) {
        RestockNow(stands);
        return;
    }
    const engine::Ref<GUIManage> ui(this);
    AskToConfirm("Restock with " + car.carName + " for $" + std::to_string(car.carPrice) +
                     "? It goes on sale at $" + std::to_string(stand->lastSalePrice) + " again.",
                 [ui, stands] {
                     if (ui) {
                         ui->RestockNow(stands);
                     }
                 });
}

void GUIManage::RestockAll() {
    const std::vector<engine::Ref<BaseHandler>> stands = StandsToRestock();
    if (stands.empty()) {
        SetShown(nothingToRestock, true);
        return;
    }
    // The answer can come after this component is gone, so the callback holds a reference and
    // tests it.
    const engine::Ref<GUIManage> ui(this);
    AskToConfirm("Restock " + Stands(stands.size()) + " for $" + CostOf(stands).ToString() +
                     " in all? Each takes the bike it last held, on sale at the same price as before.",
                 [ui, stands] {
                     if (ui) {
                         ui->RestockNow(stands);
                     }
                 });
}

// The charge covers only stands that still qualify: if 100, 200 and 300 were quoted and the second
// has since been filled, 400 is taken.
void GUIManage::RestockNow(const std::vector<engine::Ref<BaseHandler>>& stands) {
    // Asked for earlier: a stand may have been stocked or removed since.
    std::vector<engine::Ref<BaseHandler>> still;
    for (const engine::Ref<BaseHandler>& stand : stands) {
        if (stand && stand->CanRestock() && ShowInUI::CanTakeModel(GetWorld(), stand->lastCar, true)) {
            still.push_back(stand);
        }
    }
    if (still.empty()) {
        SetShown(nothingToRestock, true);
        return;
    }
    // One trade for them all: every stand is restocked, or none is.
    const bool autoSale = GameSettingsData::Instance().CanAutoSale();
    const TradeResult result = Wallet::Trade(-CostOf(still), TradeReason::BikeForStand, [&still, autoSale] {
        for (const engine::Ref<BaseHandler>& stand : still) {
            // Copied, so the car handed over does not refer into the stand being changed.
            const Car car = stand->lastCar;
            if (ShowInUI::StockStand(*stand, car)) {
                stand->SetCanAutoSale(autoSale);
                stand->SetCarPlaced(stand->lastSalePrice);
            }
        }
    });
    if (result == TradeResult::ShortOfCash) {
        SetShown(notEnoghCash, true);
        return;
    }
    if (result != TradeResult::Done) {
        return;
    }
    GameManager::SaveDealership("stands restocked");
    // The player at one of them gets the buttons of a stand with a bike for sale.
    if (BaseHandler* here = currentBase.Get(); here && here->IsHadCarForSale()) {
        here->ActivateCarButton(false);
        here->ActivateUpdateButton(true);
        here->ActivateRotateButton(true);
    }
}
