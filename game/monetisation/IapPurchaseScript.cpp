/*
 * Turns the outcome of a store purchase into gold and into what the player sees. A live purchase
 * and one left over from an earlier run both arrive at BuyComplete, which lets OnBuy decide:
 * granted already, not a gold pack, or gold to add. AddGold then passes the amount and the store's
 * confirmation to one Wallet trade and refreshes the interface only when that trade is done. A
 * refused trade leaves the purchase unconfirmed, so the store can offer it again.
 */
#include "game/monetisation/IapPurchaseScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/frontend/MainMenu.h"
#include "game/ui/GUIManage.h"
#include "services/iap/SandboxStore.h"

#include <array>
#include <utility>

namespace {

// Gold per product identifier; an identifier absent from this table grants nothing and is
// confirmed to the store all the same.
const std::array<std::pair<const char*, int32_t>, 6> PACKS{{{IapPurchaseScript::GOLD_PACK_1, 5},
                                                            {IapPurchaseScript::GOLD_PACK_2, 20},
                                                            {IapPurchaseScript::GOLD_PACK_3, 50},
                                                            {IapPurchaseScript::GOLD_PACK_4, 80},
                                                            {IapPurchaseScript::GOLD_PACK_5, 100},
                                                            {IapPurchaseScript::GOLD_PACK_6, 150}}};

} // namespace

void IapPurchaseScript::Reflect() {
    engine::Reflection::Instance()
        .Register<IapPurchaseScript>("IapPurchaseScript")
        .Field("connectingPanel", &IapPurchaseScript::connectingPanel)
        .Field("isGamePlay", &IapPurchaseScript::isGamePlay)
        .Field("reasonText", &IapPurchaseScript::reasonText)
        .Operation("ConnectingToAppStore", &IapPurchaseScript::ConnectingToAppStore);
}

int32_t IapPurchaseScript::GoldOf(const std::string& productId) {
    for (const auto& [id, gold] : PACKS) {
        if (productId == id) {
            return gold;
        }
    }
    return 0;
}

void IapPurchaseScript::OnActivate() {
    // The callback holds a Ref instead of a bare this, because it may run after the component is
    // gone; it then does nothing and confirms nothing.
    engine::Ref<IapPurchaseScript> self = this;
    GetWorld().System<SandboxStore>().DeliverUnfinished([self](const PurchaseOutcome& outcome) {
        // Gone with its scene: the purchase stays unfinished for the next one.
        if (self) {
            self->BuyComplete(outcome.product);
        }
    });
}

void IapPurchaseScript::ConnectingToAppStore() {
    if (engine::GameObject* panel = connectingPanel.Get()) {
        panel->SetActive(true);
    }
    // The reason of an earlier failure is no news about this purchase.
    if (engine::Text* label = reasonText.Get()) {
        label->text.clear();
    }
}

void IapPurchaseScript::BuyComplete(const Product& product) {
    // OnBuy returns whether or not it granted anything, so the panel closes in each of its cases.
    OnBuy(product);
    // The purchase is over: nothing is connecting any more.
    if (engine::GameObject* panel = connectingPanel.Get()) {
        panel->SetActive(false);
    }
}

void IapPurchaseScript::BuyFailed(const Product& product, PurchaseFailureReason reason) {
    if (engine::GameObject* panel = connectingPanel.Get()) {
        panel->SetActive(false);
    }
    engine::Log().info("purchase of {} failed: {}", product.definition.id, PurchaseFailureReasonName(reason));
    // The reason stays on the label until ConnectingToAppStore clears it for the next purchase.
    if (engine::Text* label = reasonText.Get()) {
        label->text = std::string(PurchaseFailureReasonName(reason));
    }
}

// A purchase with an empty transaction ID cannot be looked up in the store, so it skips the repeat
// check and goes straight on to the grant.
void IapPurchaseScript::OnBuy(const Product& product) {
    SandboxStore& store = GetWorld().System<SandboxStore>();
    // The store may hand a purchase out again until it is confirmed; only the first hearing grants it.
    if (!product.transactionID.empty() && !store.IsUnfinished(product.transactionID)) {
        engine::Log().info("purchase of {} ({}): granted already", product.definition.id,
                           product.transactionID);
        return;
    }
    // Zero doubles as "not a pack", so a pack listed with 0 gold would be confirmed without a
    // grant. GOLD_PACK_3, for example, gives 50.
    const int32_t gold = GoldOf(product.definition.id);
    if (gold == 0) {
        engine::Log().warn("purchase of {}: not a gold pack; nothing granted", product.definition.id);
        // Nothing will ever grant it: the store need not offer it again.
        store.ConfirmPendingPurchase(product);
        return;
    }
    // The lambda borrows store and product by reference, which holds because the confirmation runs
    // inside the trade, before AddGold returns.
    if (AddGold(gold, [&] { store.ConfirmPendingPurchase(product); })) {
        engine::Log().info("give details pcak here");
    } else {
        engine::Log().warn("purchase of {} ({}) not granted now; the store keeps it for later",
                           product.definition.id, product.transactionID);
    }
}

bool IapPurchaseScript::AddGold(int32_t amount, const std::function<void()>& alsoCommit) {
    // Paid for already: the gold is added whatever the balances, and committed with them.
    if (Wallet::Trade(TradeAmounts{Decimal(0), amount}, TradeReason::GoldBought, alsoCommit,
                      Shortfall::ClampAtZero) != TradeResult::Done) {
        return false;
    }
    // Refreshed after the trade, so the interface reads the new balance; when its instance is
    // absent the gold is granted all the same.
    if (isGamePlay) {
        if (GUIManage* ui = GUIManage::Instance) {
            ui->UpdateGUI();
        }
    } else if (MainMenu* menu = MainMenu::instance) {
        menu->UpdateText();
    }
    return true;
}
