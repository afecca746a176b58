#include "game/floor/Money.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/core/Strings.h"
#include "game/core/Wallet.h"

void Money::Reflect() {
    engine::Reflection::Instance().Register<Money>("Money");
}

void Money::OnTriggerEntered(engine::Collider& other) {
    // Two of the player's shapes entering in one step collect the pickup once.
    if (!IsActiveAndEnabled() || !other.GetGameObject().CompareTag(Strings::TAG_PLAYER)) {
        return;
    }
    // Picked up only when the cash it adds is kept.
    Wallet::Trade(Decimal(AMOUNT), TradeReason::CashPickup, [this] { GetGameObject().SetActive(false); });
}
