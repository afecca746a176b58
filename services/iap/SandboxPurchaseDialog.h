#pragma once

#include "engine/core/Component.h"
#include "services/iap/PurchaseTypes.h"

// The sandbox store's purchase sheet: "connecting" for a moment, then the product with its price, a button
// that completes the purchase, Cancel, and one button for each way a real store can fail, so every outcome
// can be tried by hand. Its buttons answer the SandboxStore.
class SandboxPurchaseDialog : public engine::Component {
public:
    static constexpr double CONNECT_SECONDS = 0.6;

    static void Reflect();

    void Present(const Product& product);
    void Complete();
    // The reason by its value (0 to 7).
    void Fail(int reason);
    bool Connected() const { return connected_; }

protected:
    void OnFrame() override;

private:
    double elapsed_ = 0.0;
    bool connected_ = false;
};
