/*
 * Answers the cash-zero event by activating one randomly drawn pickup and showing the findCash
 * notice. The subscription lasts from activation to deactivation. SetMoney is also a registered
 * operation, so it checks the cash and the pickups itself, whoever calls it.
 */
#include "game/floor/MoneyManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/GUIManage.h"

#include <algorithm>

void MoneyManager::Reflect() {
    engine::Reflection::Instance()
        .Register<MoneyManager>("MoneyManager")
        .Field("moneyItems", &MoneyManager::moneyItems)
        .Operation("SetMoney", &MoneyManager::SetMoney);
}

void MoneyManager::OnActivate() {
    cashZero_ = DelegatesManager::onCashZero.Subscribe([this] { SetMoney(); });
}

void MoneyManager::OnDeactivate() {
    DelegatesManager::onCashZero.Unsubscribe(cashZero_);
    cashZero_ = MulticastEvent<void()>::NO_LISTENER;
}

void MoneyManager::SetMoney() {
    if (GameSettingsData::Instance().Cash() > Decimal(0)) {
        return;
    }
    // Collecting a pickup deactivates its object, which is what allows the next drop. Unset
    // entries count as not out.
    const bool oneIsOut =
        std::any_of(moneyItems.begin(), moneyItems.end(),
                    [](const engine::Ref<engine::GameObject>& item) { return item && item->ActiveSelf(); });
    if (oneIsOut) {
        return;
    }
    if (moneyItems.empty()) {
        engine::Log().error("MoneyManager '{}': no moneyItems; cash ran out and no pickup can be dropped",
                            GetGameObject().Path());
        return;
    }
    // The list is not empty here, so there is an index to draw. Unset entries take part in the
    // draw; hitting one ends the call without a second try.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(moneyItems.size()));
    engine::GameObject* item = moneyItems[static_cast<size_t>(index)].Get();
    if (!item) {
        engine::Log().error("MoneyManager '{}': moneyItems[{}] is not set; no pickup dropped",
                            GetGameObject().Path(), index);
        return;
    }
    item->SetActive(true);
    // Without an interface the pickup is still out; just the notice is missing.
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->findCash, true);
    }
}
