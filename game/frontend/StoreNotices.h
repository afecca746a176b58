#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Wallet.h"

#include <string>

namespace engine {
class Text;
}

// The front end's word to the player from the store and the wallet: a trade the wallet refused (another copy
// of the game owns the store) and the notices start-up recovery and failed commits leave behind are shown on
// `notice`, the latest in `noticeText`. The menu's own callers redraw the balances they change.
class StoreNotices : public engine::Component, public Wallet::Listener {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> notice;
    engine::Ref<engine::Text> noticeText;

    void BalanceChanged() override {}
    void TradeRefused(const std::string& message) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
};
