#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/GUIManage.h"

#include <algorithm>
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

bool GUIManage::NoGoldForCash() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    const int32_t gold = settings.Gold();
    return std::none_of(settings.Shop.begin(), settings.Shop.end(), [gold](const Shop& pack) {
        return GameSettingsData::HasPrice(pack) && pack.PriceInGold <= gold;
    });
}

void GUIManage::OfferLoanWhenStuck() {
    // Cash is never handed out unasked: a scene without the panel offers no loan here.
    if (!confirmPanel || !NoGoldForCash()) {
        return;
    }
    const engine::Ref<GUIManage> ui(this);
    AskToConfirm("You cannot pay the bill of $" + std::to_string(GameSettingsData::BILLS_PAYMENT_AMOUNT) +
                     ", and the showroom stays closed until it is paid. Take a loan of $" +
                     std::to_string(GameSettingsData::GET_LOAN_AMOUNT) + "?",
                 [ui] {
                     if (ui) {
                         ui->GiveLoan();
                     }
                 });
}
