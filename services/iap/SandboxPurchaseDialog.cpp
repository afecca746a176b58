/*
 * Asks the player how a sandbox purchase should end. Present fills in the product and wires the
 * buttons, OnFrame swaps the connecting notice for the panel after a wait, and a press sends the
 * answer to the SandboxStore. Present is meant for one call per dialog, as it adds listeners and
 * does not restart the wait.
 */
#include "services/iap/SandboxPurchaseDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "services/ads/OverlayWidgets.h"
#include "services/iap/SandboxStore.h"

void SandboxPurchaseDialog::Reflect() {
    engine::Reflection::Instance()
        .Register<SandboxPurchaseDialog>("SandboxPurchaseDialog")
        .Field("connected", &SandboxPurchaseDialog::connected_, engine::FIELD_RUNTIME)
        .Operation("Complete", &SandboxPurchaseDialog::Complete)
        .Operation("Fail", &SandboxPurchaseDialog::Fail);
}

void SandboxPurchaseDialog::Present(const Product& product) {
    overlay::SetText(GetTransform(), "Panel/Title", product.metadata.localizedTitle);
    overlay::SetText(GetTransform(), "Panel/Price",
                     product.metadata.localizedPriceString + " · sandbox, no money is charged");
    overlay::Show(GetTransform(), "Connecting", true);
    overlay::Show(GetTransform(), "Panel", false);
    engine::Ref<SandboxPurchaseDialog> self = this;
    overlay::OnPress(GetTransform(), "Panel/Buy", [self] {
        if (self) {
            self->Complete();
        }
    });
    overlay::OnPress(GetTransform(), "Panel/Cancel", [self] {
        if (self) {
            self->Fail(static_cast<int>(PurchaseFailureReason::UserCancelled));
        }
    });
    // Each reason's button is found by the reason's name, so 5 looks for
    // "Panel/Reasons/PaymentDeclined". The number is captured by value, so every button keeps its
    // own.
    for (int r = 0; r < PURCHASE_FAILURE_REASON_COUNT; ++r) {
        const std::string path =
            "Panel/Reasons/" + std::string(PurchaseFailureReasonName(static_cast<PurchaseFailureReason>(r)));
        overlay::OnPress(GetTransform(), path.c_str(), [self, r] {
            if (self) {
                self->Fail(r);
            }
        });
    }
}

void SandboxPurchaseDialog::OnFrame() {
    if (connected_) {
        return;
    }
    // Unscaled time lets the wait finish even while game time is slowed or stopped.
    elapsed_ += GetWorld().GetTime().unscaledDeltaTime;
    if (elapsed_ >= CONNECT_SECONDS) {
        connected_ = true;
        overlay::Show(GetTransform(), "Connecting", false);
        overlay::Show(GetTransform(), "Panel", true);
    }
}

void SandboxPurchaseDialog::Complete() {
    // An empty reason is what marks the purchase as completed.
    GetWorld().System<SandboxStore>().Answer(std::nullopt);
}

void SandboxPurchaseDialog::Fail(int reason) {
    // The reason arrives as a plain number, also through the reflected operation, so it is checked
    // before the cast: -1 or 8 becomes Unknown.
    if (reason < 0 || reason >= PURCHASE_FAILURE_REASON_COUNT) {
        reason = static_cast<int>(PurchaseFailureReason::Unknown);
    }
    GetWorld().System<SandboxStore>().Answer(static_cast<PurchaseFailureReason>(reason));
}
