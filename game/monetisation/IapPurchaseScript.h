#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/iap/PurchaseTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Text;
}

// Hears the purchase buttons of one interface: shows the connecting panel, grants the gold of a completed
// pack and refreshes that interface (the dealership's when isGamePlay, else the menu's), and shows why a
// purchase failed. The gold and the store's confirmation of the purchase commit in one trade, so a purchase
// is granted whole and once; on activation it takes the purchases an earlier run was paid for but never
// granted.
class IapPurchaseScript : public engine::Component, public PurchaseListener {
public:
    static void Reflect();

    static constexpr const char* GOLD_PACK_1 = "velquor_gold_pack1";
    static constexpr const char* GOLD_PACK_2 = "velquor_gold_pack2";
    static constexpr const char* GOLD_PACK_3 = "velquor_gold_pack3";
    static constexpr const char* GOLD_PACK_4 = "velquor_gold_pack4";
    static constexpr const char* GOLD_PACK_5 = "velquor_gold_pack5";
    static constexpr const char* GOLD_PACK_6 = "velquor_gold_pack6";

    engine::Ref<engine::GameObject> connectingPanel;
    bool isGamePlay = false;
    engine::Ref<engine::Text> reasonText;

    void ConnectingToAppStore() override;
    void BuyComplete(const Product& product) override;
    void BuyFailed(const Product& product, PurchaseFailureReason reason) override;

    void OnBuy(const Product& product);
    // `alsoCommit` runs inside the trade that adds the gold (the store's confirmation); false when the trade
    // was refused and nothing changed.
    bool AddGold(int32_t amount, const std::function<void()>& alsoCommit = {});
    // The gold a product grants; 0 for anything that is not a gold pack.
    static int32_t GoldOf(const std::string& productId);

protected:
    void OnActivate() override;
};
