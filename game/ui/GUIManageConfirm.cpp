#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"

#include <string>
#include <utility>

void GUIManage::ReflectConfirm(engine::TypeBuilder<GUIManage>& type) {
    type.Operation("ConfirmPending", &GUIManage::ConfirmPending)
        .Operation("CancelPending", &GUIManage::CancelPending);
}

void GUIManage::AskToConfirm(const std::string& message, std::function<void()> action) {
    // A scene without the panel cannot ask; it goes ahead as before rather than leaving the button dead.
    if (!confirmPanel) {
        action();
        return;
    }
    pendingAction = std::move(action);
    SetLabel(confirmMessage, message);
    SetShown(confirmPanel, true);
}

void GUIManage::ConfirmPending() {
    // Taken out first: the step may ask again, and a second press must not repeat it.
    std::function<void()> action = std::exchange(pendingAction, nullptr);
    SetShown(confirmPanel, false);
    if (action) {
        action();
    }
}

void GUIManage::CancelPending() {
    pendingAction = nullptr;
    SetShown(confirmPanel, false);
}

bool GUIManage::IsLargePurchase(int32_t price) {
    return Decimal(price) * Decimal(10) > GameSettingsData::Instance().Cash();
}

bool GUIManage::NothingToSell() {
    const GameManager* registry = GameManager::Instance;
    if (!registry) {
        return false;
    }
    for (const engine::Ref<BaseHandler>& stand : registry->handlers) {
        if (stand && stand->PlacedCar()) {
            return false;
        }
    }
    return registry->playerCars.empty() && registry->playerUsedCars.empty();
}

void GUIManage::OfferLoanWhenStuck() {
    // Cash is never handed out unasked: a scene without the panel offers no loan here.
    if (!confirmPanel || !NothingToSell()) {
        return;
    }
    const engine::Ref<GUIManage> ui(this);
    AskToConfirm("You cannot pay the bill of $" + std::to_string(GameSettingsData::BILLS_PAYMENT_AMOUNT) +
                     " and have nothing left to sell. Take a loan of $" +
                     std::to_string(GameSettingsData::GET_LOAN_AMOUNT) + "?",
                 [ui] {
                     if (ui) {
                         ui->GiveLoan();
                     }
                 });
}
