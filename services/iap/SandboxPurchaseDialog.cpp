#include "services/iap/SandboxPurchaseDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/iap/SandboxStore.h"

void SandboxPurchaseDialog::Reflect() {
    engine::Reflection::Instance()
        .Register<SandboxPurchaseDialog>("SandboxPurchaseDialog")
        .Field("connected", &SandboxPurchaseDialog::connected_, engine::FIELD_RUNTIME)
        .Operation("Complete", &SandboxPurchaseDialog::Complete)
        .Operation("Fail", &SandboxPurchaseDialog::Fail);
}

void SandboxPurchaseDialog::Present(const Product& product) {
    SetText("Panel/Title", product.metadata.localizedTitle);
    SetText("Panel/Price", product.metadata.localizedPriceString + " · sandbox, no money is charged");
    Show("Connecting", true);
    Show("Panel", false);
    engine::Ref<SandboxPurchaseDialog> self = this;
    Wire("Panel/Buy", [self] {
        if (self) {
            self->Complete();
        }
    });
    Wire("Panel/Cancel", [self] {
        if (self) {
            self->Fail(static_cast<int>(PurchaseFailureReason::UserCancelled));
        }
    });
    for (int r = 0; r < PURCHASE_FAILURE_REASON_COUNT; ++r) {
        const std::string path =
            "Panel/Reasons/" + std::string(PurchaseFailureReasonName(static_cast<PurchaseFailureReason>(r)));
        Wire(path.c_str(), [self, r] {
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
    elapsed_ += GetWorld().GetTime().unscaledDeltaTime;
    if (elapsed_ >= CONNECT_SECONDS) {
        connected_ = true;
        Show("Connecting", false);
        Show("Panel", true);
    }
}

void SandboxPurchaseDialog::Complete() {
    GetWorld().System<SandboxStore>().Answer(std::nullopt);
}

void SandboxPurchaseDialog::Fail(int reason) {
    if (reason < 0 || reason >= PURCHASE_FAILURE_REASON_COUNT) {
        reason = static_cast<int>(PurchaseFailureReason::Unknown);
    }
    GetWorld().System<SandboxStore>().Answer(static_cast<PurchaseFailureReason>(reason));
}

void SandboxPurchaseDialog::SetText(const char* path, const std::string& text) {
    if (engine::Transform* child = GetTransform().Find(path)) {
        if (auto* label = child->GetGameObject().GetComponent<engine::Text>()) {
            label->text = text;
        }
    }
}

void SandboxPurchaseDialog::Show(const char* path, bool shown) {
    if (engine::Transform* child = GetTransform().Find(path)) {
        child->GetGameObject().SetActive(shown);
    }
}

void SandboxPurchaseDialog::Wire(const char* path, std::function<void()> action) {
    if (engine::Transform* child = GetTransform().Find(path)) {
        if (auto* button = child->GetGameObject().GetComponent<engine::Button>()) {
            button->AddListener(std::move(action));
        }
    }
}
